#!/usr/bin/env python3
# How many files of src spell each ParGen.xml key and each topic attribute as
# a string (a quoted name, or a name in a table that turns it into one), at a
# given commit. The message table's display words are left out.
#   tools/count_key_spellings.py REV
import subprocess, re, sys, collections
rev=sys.argv[1]
files=subprocess.run(['git','ls-tree','-r','--name-only',rev,'src'],capture_output=True,text=True).stdout.split()
files=[f for f in files if f.endswith(('.cpp','.h')) and 'builtin_messages' not in f]
text={f:subprocess.run(['git','show',f'{rev}:{f}'],capture_output=True,text=True).stdout for f in files}
keys=re.findall(r'KEY\(X, (\w+),', subprocess.run(['git','show','HEAD:src/project/pargen_schema.h'],capture_output=True,text=True).stdout)
attrs=['Topic','Retained','QoS','DataType','Dimension','Position','IPAddress','FormatHex','InputTemplate','Template','OnChange','OnCMD','OnTimer','Time','Mnemonic','Port','EthType']
def spelled(f,k,attr):
    t=text[f]
    if re.search(r'"%s"'%re.escape(k), t): return True
    # a stringifying table: the bare name as the first argument of a table line
    if not attr and re.search(r'^\s*\w+\((?:X, )?%s\b'%re.escape(k), t, re.M) : return True
    if attr and re.search(r'^\s*(ATTR|S)\(%s,'%re.escape(k), t, re.M): return True
    return False
def report(names,attr):
    c=collections.Counter()
    per={}
    for k in names:
        n=[f for f in files if spelled(f,k,attr)]
        per[k]=n; c[len(n)]+=1
    return c,per
for label,names,attr in (('keys',keys,False),('attributes',attrs,True)):
    c,per=report(names,attr)
    print(rev,label,dict(sorted(c.items())))
    for k in (['MQTT_Server_Port','TLS_Client_Auth_Key','WiFi_EN_Gateway'] if not attr else ['QoS','Mnemonic','InputTemplate']):
        print('  ',k,per[k])
