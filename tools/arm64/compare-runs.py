#!/usr/bin/env python3
"""Compares what two runs of the offscreen program wrote: two 16-bit WAV files, sample by
sample (they may differ by at most 1 LSB), and two PNG screenshots, pixel by pixel (they
must be equal). Prints the largest difference and exits with 1 when either check fails.

    tools/arm64/compare-runs.py A.wav B.wav A.png B.png
"""
import struct
import sys
import wave
import zlib


def samples(path):
    with wave.open(path) as w:
        assert w.getsampwidth() == 2, path + ": not 16-bit"
        data = w.readframes(w.getnframes())
        return w.getframerate(), w.getnchannels(), struct.unpack("<%dh" % (len(data) // 2), data)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def pixels(path):
    """(width, height, bytes per pixel, unfiltered rows) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + ": not a PNG"
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, path + ": unsupported PNG layout"
    bpp = 3 if colour == 2 else 4
    raw, stride, rows, previous = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - bpp] if x >= bpp else 0
            up, corner = previous[x], previous[x - bpp] if x >= bpp else 0
            line[x] = (line[x] + (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, bpp, rows


def main():
    a_wav, b_wav, a_png, b_png = sys.argv[1:5]
    ok = True
    (ra, ca, a), (rb, cb, b) = samples(a_wav), samples(b_wav)
    if (ra, ca, len(a)) != (rb, cb, len(b)):
        print("sound: %d Hz x %d, %d samples against %d Hz x %d, %d samples" % (ra, ca, len(a), rb, cb, len(b)))
        ok = False
    else:
        worst = max((abs(x - y) for x, y in zip(a, b)), default=0)
        differing = sum(1 for x, y in zip(a, b) if x != y)
        print("sound: %d samples, %d differ, by at most %d LSB" % (len(a), differing, worst))
        ok = ok and worst <= 1
    (wa, ha, pa, rows_a), (wb, hb, pb, rows_b) = pixels(a_png), pixels(b_png)
    if (wa, ha, pa) != (wb, hb, pb):
        print("picture: %dx%d against %dx%d" % (wa, ha, wb, hb))
        ok = False
    else:
        differing = sum(1 for y in range(ha) for x in range(wa)
                        if rows_a[y][x * pa:(x + 1) * pa] != rows_b[y][x * pb:(x + 1) * pb])
        print("picture: %dx%d, %d pixels differ" % (wa, ha, differing))
        ok = ok and differing == 0
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
