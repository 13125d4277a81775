#!/usr/bin/env python3
"""Turns the project's SVG drawings into the PNG and GIF files the program
loads from ":/resource/" (see images.txt for the list).

SVG is drawn with librsvg and cairo (Debian librsvg2-2 and libcairo2, reached
through ctypes, so no Python package is needed); GIF animations are written
by the small encoder below. Usage:

    python3 resources/images/generate.py          # writes every output
    python3 resources/images/generate.py --check  # exit 1 if an output is stale
"""
import ctypes
import ctypes.util
import os
import struct
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MANIFEST = os.path.join(HERE, "images.txt")


def _lib(name, fallback):
    path = ctypes.util.find_library(name) or fallback
    return ctypes.CDLL(path)


rsvg = _lib("rsvg-2", "librsvg-2.so.2")
cairo = _lib("cairo", "libcairo.so.2")
gobject = _lib("gobject-2.0", "libgobject-2.0.so.0")


class RsvgRectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_double), ("y", ctypes.c_double),
                ("width", ctypes.c_double), ("height", ctypes.c_double)]


class RsvgDimensionData(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("em", ctypes.c_double), ("ex", ctypes.c_double)]


rsvg.rsvg_handle_new_from_file.restype = ctypes.c_void_p
rsvg.rsvg_handle_new_from_file.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
rsvg.rsvg_handle_get_dimensions.argtypes = [ctypes.c_void_p, ctypes.POINTER(RsvgDimensionData)]
rsvg.rsvg_handle_render_document.restype = ctypes.c_int
rsvg.rsvg_handle_render_document.argtypes = [ctypes.c_void_p, ctypes.c_void_p,
                                             ctypes.POINTER(RsvgRectangle), ctypes.c_void_p]
cairo.cairo_image_surface_create.restype = ctypes.c_void_p
cairo.cairo_image_surface_create.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_int]
cairo.cairo_create.restype = ctypes.c_void_p
cairo.cairo_create.argtypes = [ctypes.c_void_p]
cairo.cairo_destroy.argtypes = [ctypes.c_void_p]
cairo.cairo_surface_flush.argtypes = [ctypes.c_void_p]
cairo.cairo_surface_destroy.argtypes = [ctypes.c_void_p]
cairo.cairo_surface_write_to_png.restype = ctypes.c_int
cairo.cairo_surface_write_to_png.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
cairo.cairo_image_surface_get_data.restype = ctypes.POINTER(ctypes.c_ubyte)
cairo.cairo_image_surface_get_data.argtypes = [ctypes.c_void_p]
cairo.cairo_image_surface_get_stride.restype = ctypes.c_int
cairo.cairo_image_surface_get_stride.argtypes = [ctypes.c_void_p]
gobject.g_object_unref.argtypes = [ctypes.c_void_p]

CAIRO_FORMAT_ARGB32 = 0


def render(svg, scale):
    """Draws one SVG at its own size times scale; returns (surface, w, h)."""
    handle = rsvg.rsvg_handle_new_from_file(svg.encode(), None)
    if not handle:
        raise SystemExit("cannot read " + svg)
    dims = RsvgDimensionData()
    rsvg.rsvg_handle_get_dimensions(handle, ctypes.byref(dims))
    w, h = dims.width * scale, dims.height * scale
    surface = cairo.cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)
    cr = cairo.cairo_create(surface)
    viewport = RsvgRectangle(0, 0, w, h)
    ok = rsvg.rsvg_handle_render_document(handle, cr, ctypes.byref(viewport), None)
    cairo.cairo_destroy(cr)
    gobject.g_object_unref(handle)
    if not ok:
        raise SystemExit("cannot draw " + svg)
    cairo.cairo_surface_flush(surface)
    return surface, w, h


def write_png(svg, scale, out):
    surface, _, _ = render(svg, scale)
    status = cairo.cairo_surface_write_to_png(surface, out.encode())
    cairo.cairo_surface_destroy(surface)
    if status != 0:
        raise SystemExit("cannot write " + out)


def pixels(surface, w, h):
    """Straight RGBA rows of a cairo ARGB32 (premultiplied, native order) surface."""
    data = cairo.cairo_image_surface_get_data(surface)
    stride = cairo.cairo_image_surface_get_stride(surface)
    out = []
    for y in range(h):
        for x in range(w):
            o = y * stride + x * 4
            b, g, r, a = data[o], data[o + 1], data[o + 2], data[o + 3]
            if a:
                r, g, b = (min(255, c * 255 // a) for c in (r, g, b))
            out.append((r, g, b, a))
    return out


def lzw(indices, min_code_size):
    """GIF's variable-length LZW of the index stream."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    table = {(i,): i for i in range(clear)}
    size, next_code = min_code_size + 1, end + 1
    bits, nbits, out = 0, 0, bytearray()

    def put(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    put(clear)
    word = ()
    for i in indices:
        candidate = word + (i,)
        if candidate in table:
            word = candidate
            continue
        put(table[word])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            put(clear)
            table = {(k,): k for k in range(clear)}
            size, next_code = min_code_size + 1, end + 1
        word = (i,)
    if word:
        put(table[word])
    put(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def write_gif(svgs, delay_ms, out):
    """A looping animation, one frame per SVG; index 0 is transparent."""
    frames = []
    for svg in svgs:
        surface, w, h = render(svg, 1)
        frames.append(pixels(surface, w, h))
        cairo.cairo_surface_destroy(surface)
    colours, step = None, 1
    while True:
        found = set()
        for frame in frames:
            for r, g, b, a in frame:
                if a >= 128:
                    found.add((r // step * step, g // step * step, b // step * step))
        if len(found) <= 255:
            colours = sorted(found)
            break
        step *= 2
    palette = [(0, 0, 0)] + colours
    index = {c: i for i, c in enumerate(palette)}
    while len(palette) < 256:
        palette.append((0, 0, 0))
    gif = bytearray(b"GIF89a")
    gif += struct.pack("<HHBBB", w, h, 0xF7, 0, 0)
    for c in palette:
        gif += bytes(c)
    gif += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for frame in frames:
        gif += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 0x09, delay_ms // 10, 0, 0)
        gif += struct.pack("<BHHHHB", 0x2C, 0, 0, w, h, 0)
        stream = [index[(r // step * step, g // step * step, b // step * step)] if a >= 128 else 0
                  for r, g, b, a in frame]
        data = lzw(stream, 8)
        gif.append(8)
        for i in range(0, len(data), 255):
            chunk = data[i:i + 255]
            gif.append(len(chunk))
            gif += chunk
        gif.append(0)
    gif.append(0x3B)
    with open(out, "wb") as f:
        f.write(gif)


def rows():
    with open(MANIFEST, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            parts = [p.strip() for p in line.split("|")]
            name, sources = parts[0], parts[1].split()
            options = parts[2].split() if len(parts) > 2 else []
            yield name, sources, options


def outputs(name, sources, options):
    """(file name, writer) pairs of one manifest row."""
    paths = [os.path.join(HERE, s) for s in sources]
    if name.endswith(".gif"):
        delay = next((int(o[6:]) for o in options if o.startswith("delay=")), 100)
        yield name, lambda out: write_gif(paths, delay, out)
        return
    stem, ext = os.path.splitext(name)
    yield name, lambda out: write_png(paths[0], 1, out)
    for scale in (2, 3):
        if "@%dx" % scale in options:
            yield "%s@%dx%s" % (stem, scale, ext), (lambda s: lambda out: write_png(paths[0], s, out))(scale)


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, sources, options in rows():
            for file_name, writer in outputs(name, sources, options):
                target = os.path.join(HERE, file_name)
                fresh = os.path.join(tmp, "out")
                writer(fresh)
                with open(fresh, "rb") as f:
                    new = f.read()
                old = open(target, "rb").read() if os.path.exists(target) else None
                if new == old:
                    continue
                if check:
                    stale.append(file_name)
                else:
                    with open(target, "wb") as f:
                        f.write(new)
                    print("wrote", file_name)
    if stale:
        print("out of date:", ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
