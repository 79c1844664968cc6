#!/usr/bin/env python3
"""After the browser build links: the installable game's files beside the page, and a brotli and
a gzipped twin of every file worth compressing (scripts/web_serve.py serves them as such).

- manifest.webmanifest: name, portrait, standalone, the icons the content generator made;
- icons/: those icons (favicon included);
- sw.js: the service worker, named for this build (a digest of its files), so a new build is a
  new worker that caches the new files and drops the old ones.

Usage: finish_build.py OUT_DIR ICONS_DIR SW_TEMPLATE
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

out, icons_src, sw_template = sys.argv[1:4]
icons = [('icon-192.png', 192), ('icon-512.png', 512), ('favicon-32.png', 32)]
os.makedirs(os.path.join(out, 'icons'), exist_ok=True)
for name, _ in icons:
    src = os.path.join(icons_src, name)
    if not os.path.isfile(src):
        sys.exit('finish_build: the content generator made no ' + src)
    shutil.copyfile(src, os.path.join(out, 'icons', name))

manifest = {
    'name': 'Tinttown',
    'short_name': 'Tinttown',
    'description': 'Restyle houses and grow a little town.',
    'start_url': 'tinttown.html',
    'scope': './',
    'display': 'standalone',
    'orientation': 'portrait',
    'background_color': '#1d2733',
    'theme_color': '#1d2733',
    'icons': [{'src': 'icons/' + n, 'sizes': '%dx%d' % (s, s), 'type': 'image/png', 'purpose': 'any'}
              for n, s in icons if s >= 192],
}
with open(os.path.join(out, 'manifest.webmanifest'), 'w') as f:
    json.dump(manifest, f, indent=1)

files = ['tinttown.html', 'tinttown.js', 'tinttown.wasm', 'tinttown.data', 'manifest.webmanifest'] + \
        ['icons/' + n for n, _ in icons]
digest = hashlib.sha256()
for name in files:
    with open(os.path.join(out, name), 'rb') as f:
        digest.update(name.encode() + b'\0' + f.read())
with open(sw_template) as f:
    sw = f.read()
sw = sw.replace('@BUILD@', digest.hexdigest()[:16]).replace('@FILES@', json.dumps(files))
with open(os.path.join(out, 'sw.js'), 'w') as f:
    f.write(sw)

# Compressed twins, byte for byte the same on every build (no time in the header). Brotli with
# its largest window finds the repeats between the fifty houses that gzip's 32 KB cannot (a fifth
# less to download); gzip stays for a browser that does not take brotli.
brotli = shutil.which('brotli')
for name in files + ['sw.js']:
    if name.endswith('.png'):
        continue
    path = os.path.join(out, name)
    with open(path, 'rb') as f:
        data = f.read()
    if brotli and len(data) > 1024:
        with open(path + '.br', 'wb') as f:
            subprocess.run([brotli, '-q', '11', '--lgwin=24', '-c', path], stdout=f, check=True)
    elif os.path.exists(path + '.br'):
        os.remove(path + '.br')
    # zopfli writes plain gzip a few per cent smaller than zlib's best; zlib where it is missing.
    if shutil.which('zopfli') and len(data) > 1024:
        with open(path + '.gz', 'wb') as f:
            subprocess.run(['zopfli', '--i1', '-c', path], stdout=f, check=True)
        continue
    with open(path + '.gz', 'wb') as f:
        with gzip.GzipFile(filename='', mode='wb', compresslevel=9, fileobj=f, mtime=0) as z:
            z.write(data)
