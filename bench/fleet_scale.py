#!/usr/bin/env python3
# One `velota-cli fleet compile` over many generated projects against one
# `velota-cli compile` process per project, and how time and peak memory of
# the one run grow from 10 to 1,000 projects.
#   bench/fleet_scale.py BUILD_DIR [ROUNDS]
# Projects come from a template (50 publish and 50 subscribe rows, TLS texts)
# through `fleet generate`. Each figure is the median of ROUNDS runs (default
# 3); peak memory is the child's ru_maxrss from wait4. The time per project
# leaves out the process start (median of `velota-cli --version`), which
# both runs pay once. The one run uses its default number of workers (as
# many as the processor runs, at least 2); it is timed with --jobs 1 too, to
# tell what the threads give from what the shared work in one process gives.
import os, statistics, subprocess, sys, tempfile, time

build = sys.argv[1]
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
cli = os.path.join(build, 'bin', 'velota-cli')


def run(args):
    """Wall seconds and peak resident KiB of one child."""
    start = time.perf_counter()
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - start
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit(f'{args[:3]} failed ({p.returncode}): {p.stderr.read().decode()[:400]}')
    return wall, usage.ru_maxrss


def template(folder):
    os.makedirs(folder)
    pem = '-----BEGIN CERTIFICATE-----\n' + ('A' * 64 + '\n') * 20 + '-----END CERTIFICATE-----\n'
    with open(os.path.join(folder, 'ParGen.xml'), 'w') as f:
        f.write('<Par_Gen><Eth_Conn_Device_Name>gw-${DEVICE}</Eth_Conn_Device_Name>'
                '<MQTT_Server_URL>broker.plant.example</MQTT_Server_URL><MQTT_Client_ID>gw-${DEVICE}</MQTT_Client_ID>'
                '<NTP_Poll_Time>0</NTP_Poll_Time><WiFi_Max_Client>9</WiFi_Max_Client>'
                f'<TLS_Server_Auth_Certificate>{pem}</TLS_Server_Auth_Certificate></Par_Gen>')
    rows = lambda kind: ''.join(
        f'<row Topic="plant/${{DEVICE}}/{kind}/{i}" Retained="N" QoS="0" Mnemonic="m{i}" IPAddress="10.0.0.{i + 1}" '
        + ('Port="502" ' if kind == 'in' else '') + f'Template="{{&quot;device&quot;: &quot;${{DEVICE}}&quot;, &quot;v&quot;: $VALUE$}}"/>'
        for i in range(50))
    with open(os.path.join(folder, 'MQTT_Set_Topic.xml'), 'w') as f:
        f.write(f'<MQTT_Set_Topic><MQTT_Publish>{rows("out")}</MQTT_Publish>'
                f'<MQTT_Subscribe>{rows("in")}</MQTT_Subscribe></MQTT_Set_Topic>')


def workspace(root, count, tpl):
    ws = os.path.join(root, f'ws{count}')
    os.makedirs(os.path.join(ws, 'PROJECTS'))
    csv = os.path.join(root, f'devices{count}.csv')
    with open(csv, 'w') as f:
        f.write('Project,Ethernet_IP4,${DEVICE}\n')
        f.writelines(f'gw{i:04d},{i % 250 + 1},line{i}\n' for i in range(count))
    subprocess.run([cli, 'fleet', 'generate', tpl, csv, '--workspace', ws], check=True, stdout=subprocess.DEVNULL)
    return ws


with tempfile.TemporaryDirectory() as root:
    tpl = os.path.join(root, 'template')
    template(tpl)
    spaces = {n: workspace(root, n, tpl) for n in (10, 1000)}
    start_up = statistics.median(run([cli, '--version'])[0] for _ in range(9))
    fleet, rss = {}, {}
    for n, ws in spaces.items():
        runs = [run([cli, 'fleet', 'compile', '--workspace', ws]) for _ in range(rounds)]
        fleet[n] = statistics.median(r[0] for r in runs)
        rss[n] = statistics.median(r[1] for r in runs)
    single = statistics.median(
        run([cli, 'fleet', 'compile', '--jobs', '1', '--workspace', spaces[1000]])[0] for _ in range(rounds))
    projects = sorted(os.listdir(os.path.join(spaces[1000], 'PROJECTS')))
    separate = []
    for _ in range(rounds):
        begin = time.perf_counter()
        for p in projects:
            run([cli, 'compile', os.path.join(spaces[1000], 'PROJECTS', p)])
        separate.append(time.perf_counter() - begin)
    separate = statistics.median(separate)

per = {n: (fleet[n] - start_up) / n for n in fleet}
print(f'process start (velota-cli --version)      {start_up * 1e3:9.1f} ms')
for n in (10, 1000):
    print(f'fleet compile, {n:4d} projects, one process {fleet[n] * 1e3:9.1f} ms  '
          f'{per[n] * 1e3:7.2f} ms per project  {rss[n] / 1024:7.1f} MiB peak')
print(f'compile, 1000 separate processes          {separate * 1e3:9.1f} ms  {separate / 1000 * 1e3:7.2f} ms per project')
print(f'fleet compile --jobs 1, 1000 projects     {single * 1e3:9.1f} ms')
print(f'separate / one process (1000)             {separate / fleet[1000]:6.2f}x (goal >= 5)')
print(f'separate / one process --jobs 1 (1000)    {separate / single:6.2f}x')
print(f'per project, 1000 / 10                    {per[1000] / per[10]:6.2f}x (goal <= 1.2)')
print(f'peak memory, 1000 / 10                    {rss[1000] / rss[10]:6.2f}x (goal <= 1.5)')
