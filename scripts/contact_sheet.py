#!/usr/bin/env python3
"""Tiles PNG screenshots into one contact sheet, in the order given, COLUMNS to a row.

    contact_sheet.py OUT.png COLUMNS TILE_WIDTH IN.png...

Every picture is scaled to TILE_WIDTH wide (nearest neighbour), its height in the first's
proportion, so the sheet is a grid.
Only the standard library: 8-bit RGB or RGBA PNGs, as the game's screenshots are."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit(f'contact_sheet: {path} is not a PNG')
    pos, idat, width = 8, b'', 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, color = struct.unpack('>IIBB', body[:10])
            if depth != 8 or color not in (2, 6):
                raise SystemExit(f'contact_sheet: {path}: only 8-bit RGB or RGBA')
            channels = 3 if color == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = prev[i]
            corner = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line[c:c + 3]) for c in range(0, stride, channels))
        rows[-1] = b''.join(rows[-1])
        prev = line
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    raw = b''.join(b'\x00' + r for r in rows)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n')
        out.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        out.write(chunk(b'IEND', b''))


def main():
    if len(sys.argv) < 5:
        raise SystemExit('usage: contact_sheet.py OUT.png COLUMNS TILE_WIDTH IN.png...')
    out, columns, w, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
    pictures = [read_png(f) for f in files]
    h = w * pictures[0][1] // pictures[0][0]
    gap = 4
    count = len(pictures)
    lines = (count + columns - 1) // columns
    sheet_w, sheet_h = columns * w + (columns + 1) * gap, lines * h + (lines + 1) * gap
    background = bytes((245, 240, 228))
    sheet = [bytearray(background * sheet_w) for _ in range(sheet_h)]
    for n, (pw, ph, rows) in enumerate(pictures):
        x0, y0 = gap + (n % columns) * (w + gap), gap + (n // columns) * (h + gap)
        for y in range(h):
            src = rows[y * ph // h]
            line = sheet[y0 + y]
            for x in range(w):
                sx = (x * pw // w) * 3
                line[(x0 + x) * 3:(x0 + x) * 3 + 3] = src[sx:sx + 3]
    write_png(out, sheet_w, sheet_h, [bytes(r) for r in sheet])


if __name__ == '__main__':
    main()
