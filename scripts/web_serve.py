#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 as a web host would: a file with a compressed twin beside it
(NAME.br or NAME.gz, made by the build) goes out compressed to a browser that accepts brotli or
gzip (brotli first), every file is checked
with the server before a cached copy is used (an unchanged one is answered 304), and the build's files carry their types (.wasm as
application/wasm, so the browser compiles it while it downloads).

Usage: web_serve.py DIR [PORT]   (PORT 0 picks a free one; the chosen port is printed)
"""
import http.server
import os
import sys
from functools import partial

TYPES = {
    '.wasm': 'application/wasm',
    '.js': 'text/javascript',
    '.html': 'text/html; charset=utf-8',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.json': 'application/json',
}


class Handler(http.server.SimpleHTTPRequestHandler):
    # Kept-alive connections: each new one costs the page a round trip.
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.serve(True)

    def do_HEAD(self):
        self.serve(False)

    def serve(self, with_body):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            return super().do_GET() if with_body else super().do_HEAD()
        if not os.path.isfile(path):
            return self.send_error(404, 'not found')
        name = os.path.basename(path)
        ext = os.path.splitext(name)[1]
        # Unchanged since the browser's copy (the service worker fills its cache from that copy).
        stamp = self.date_time_string(int(os.path.getmtime(path)))
        if self.headers.get('If-Modified-Since') == stamp:
            self.send_response(304)
            self.send_header('Last-Modified', stamp)
            self.end_headers()
            return
        sent, encoding = path, None
        accepted = [e.split(';')[0].strip() for e in self.headers.get('Accept-Encoding', '').split(',')]
        for twin, name in (('.br', 'br'), ('.gz', 'gzip')):
            if name in accepted and os.path.isfile(path + twin):
                sent, encoding = path + twin, name
                break
        try:
            with open(sent, 'rb') as f:
                body = f.read()
        except OSError:
            return self.send_error(404, 'not readable')
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(ext, self.guess_type(path)))
        self.send_header('Content-Length', str(len(body)))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Last-Modified', stamp)
        self.end_headers()
        if with_body:
            self.wfile.write(body)


def main():
    if len(sys.argv) < 2 or not os.path.isdir(sys.argv[1]):
        sys.exit('usage: web_serve.py DIR [PORT]')
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), partial(Handler, directory=sys.argv[1]))
    print('Serving on port %d' % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
