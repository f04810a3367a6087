#!/usr/bin/env python3
# Runs the same benchmarks of two builds alternately and prints their medians
# and ratios side by side, so a change is judged against the commit before it
# in one run on one machine.
#   bench/side_by_side.py BASE_BUILD_DIR NEW_BUILD_DIR [ROUNDS]
import json, subprocess, statistics, sys
base=sys.argv[1] + '/bin'; new=sys.argv[2] + '/bin'
def run(binary, extra):
    out=subprocess.run([binary,'--benchmark_format=json','--benchmark_repetitions=9','--benchmark_enable_random_interleaving=true','--benchmark_report_aggregates_only=true']+extra,capture_output=True,text=True)
    data=json.loads(out.stdout)
    return {r['run_name']: r['real_time']*{'ns':1e-6,'us':1e-3,'ms':1.0}[r['time_unit']] for r in data['benchmarks'] if r.get('aggregate_name')=='median'}
rounds=int(sys.argv[3]) if len(sys.argv)>3 else 3
specs=[('velota_bench',[],[('BM_Compile_Image','BM_Check_And_Parse_Only','compile / (read+check+parse)'),('BM_Cli_Compile/real_time','BM_Cli_Help/real_time','cli compile / cli --help')]),
       ('pargen_bench',[],None),('topic_editor_bench',[],None)]
for name,extra,pairs in specs:
    res={'base':[], 'new':[]}
    for i in range(rounds):
        for side,d in (('base',base),('new',new)) if i%2==0 else (('new',new),('base',base)):
            res[side].append(run(f'{d}/{name}',extra))
    names=list(res['base'][0].keys())
    print(f'== {name} ({rounds} rounds, alternating, median of 9 each)')
    for n in names:
        b=statistics.median(r[n] for r in res['base']); w=statistics.median(r[n] for r in res['new'] if n in r)
        print(f'   {n:45s} base {b:9.3f} ms   new {w:9.3f} ms')
    if pairs is None and len(names)==2:
        pairs=[(names[0],names[1],f'{names[0]} / {names[1]}')]
    for a,bn,label in pairs or []:
        rb=statistics.median(r[a]/r[bn] for r in res['base']); rn=statistics.median(r[a]/r[bn] for r in res['new'])
        print(f'   ratio {label:40s} base {rb:5.2f}x   new {rn:5.2f}x')
