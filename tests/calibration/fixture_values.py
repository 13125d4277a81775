#!/usr/bin/env python3
"""Expected values of the calibration fixtures, worked out by hand.

Each step below is written out from the rules of the calibration geometry
(readings to angles, triangulation, the square fallback, the round image
measurements, talker position to pan, tilt and zoom), independently of the
C++ code. The camera readings of each fixture come from a known placement of
the microphone; the printed values are copied into the tests, which compare
them within the tolerances stated there. Run: python3 fixture_values.py
"""
import math
import struct

PAN_UNITS, TILT_UNITS = 14338.0, 13780.0
DEG = 57.29577951308232
RAD = 0.017453292519943295


def round3(v):            # fixed notation with three decimals, read back
    return float('%.3f' % v)


def round_half_up(v):      # halves go towards positive infinity
    f = math.floor(v)
    return f + 1 if v - f >= 0.5 else f


def pan_to_angle(p):
    return round3(p * 90 / PAN_UNITS)


def tilt_to_angle(t):
    return round3(t * 90 / TILT_UNITS)


def angle_to_pan(a):
    return a * PAN_UNITS / 90


def angle_to_tilt(a):
    return a * TILT_UNITS / 90


def fold(a):
    return a - 180 if a > 90 else a


def calculate_distance(a1, a2, a3, a4, mode, m):
    a1, a2 = fold(a1), fold(a2)
    if abs(a1 - a2) < 0.1:
        return [0.0, 0.0, 0.0]
    t1, t2, t3, t4 = (math.tan(a * RAD) for a in (a1, a2, a3, a4))
    if (t1 < 0 < t2) or (t2 < 0 < t1):
        x = m / (abs(t1) + abs(t2))
    elif t1 > t2:
        x = m / (t1 - t2)
    elif t1 < t2:
        x = m / (t2 - t1)
    else:
        x = 0.0
    if mode != 1 and t3 < 0:
        x = -x
    y = x * t3
    z = t4 * math.sqrt(x * x + y * y)
    return [x, y, z]


def zoom_proportional(distance, min_zoom=100, max_zoom=1200):
    v = math.trunc(min_zoom * (distance / 150))
    return min(max(v, min_zoom), max_zoom)


def square(readings, m=60):
    ref = pan_to_angle(readings[0])
    p1, t1 = pan_to_angle(readings[2]), tilt_to_angle(readings[3])
    p2 = pan_to_angle(readings[4])
    p3, t3 = pan_to_angle(readings[6]), tilt_to_angle(readings[7])
    p4, t4 = pan_to_angle(readings[8]), tilt_to_angle(readings[9])
    x1, y1, z1 = calculate_distance(p1 - ref, p2 - ref, p1 - ref, t1, 1, m)
    x2, y2, z2 = calculate_distance(ref - p3 + 90, ref - p2 + 90, ref - p3 + 90, t3, 2, m)
    if x2 != 0 or y2 != 0:
        dv, dh, dht = (x1 + y2) / 2, (y1 + x2) / 2, (z1 + z2) / 2
        branch = 'triangulation'
    else:
        p = p1 - ref
        tp = math.tan(p * RAD)
        a = m / tp
        b = m * (1 - tp) / tp
        dv = (abs(a) + abs(b)) / 2
        dh = m / 2 if p >= 0 else -m / 2
        dht = (abs(b) * math.tan(t3 * RAD) + math.tan(t1 * RAD) * math.sqrt(m * m + a * a)) / 2
        branch = 'fallback'
    pan = math.atan2(dh, dv) * DEG + ref
    tilt = math.atan(dht / math.sqrt(dh * dh + dv * dv)) * DEG
    zoom = zoom_proportional(math.sqrt(dh * dh + dv * dv + dht * dht))
    if p4 > pan and t4 > tilt:
        rot = 90
    elif p4 > pan and t4 < tilt:
        rot = 180
    elif p4 < pan and t4 < tilt:
        rot = 270
    else:
        rot = 0
    return dict(branch=branch, dv=dv, dh=dh, dht=dht, ref=ref, rot=rot, pan_angle=pan,
                tilt_angle=tilt, center_pan=angle_to_pan(pan), center_tilt=angle_to_tilt(tilt),
                result=[round_half_up(angle_to_pan(pan)), round_half_up(angle_to_tilt(tilt)), zoom])


def round_mic(r, m, ceiling):
    pan1, tilt1, tilt2 = pan_to_angle(r[1]), tilt_to_angle(r[2]), tilt_to_angle(r[4])
    if abs(tilt1 - tilt2) < 0.1:
        d = [0.0, 0.0, 0.0]
    else:
        t1, t2 = math.tan(tilt1 * RAD), math.tan(tilt2 * RAD)
        dd = abs(m * t2 / (t1 - t2))
        d = [dd, 0.0, dd * t1]
    dv, dh, dht = d
    view = 90 - abs(tilt1)
    w = view * RAD
    radius = round_half_up(abs(0.5 - r[5]) * r[9])
    k = abs(0.5 - r[6])
    radius_v = round_half_up(k * r[10])
    unit = m / radius
    unit_v = m * math.cos(w) / radius_v
    X = (r[7] - 0.5) * r[9] * unit
    Y = (r[8] - 0.5) * r[10] * unit_v
    Z = abs(r[8] - 0.5) * m * math.sin(w) / k
    if ceiling:
        Z = Z if r[8] < 0.5 else (-Z if r[8] > 0.5 else 0.0)
    else:
        Z = Z if r[8] > 0.5 else (-Z if r[8] < 0.5 else 0.0)
    s = math.sin(w) if ceiling else -math.sin(w)
    v = math.cos(w) * Y - s * Z
    u = X
    if ceiling:
        rot = 0.7853981633974483 + math.atan2(-v, u)
    else:
        rot = 0.7853981633974483 - math.atan2(v, u)
    pan = math.atan2(dh, dv) * DEG + pan1
    tilt = math.atan(dht / math.sqrt(dh * dh + dv * dv)) * DEG
    return dict(dv=dv, dh=dh, dht=dht, ref=pan1, rot=rot, radius=radius, radius_v=radius_v,
                unit=unit, unit_v=unit_v, X=X, Y=Y, Z=Z,
                result=[round_half_up(angle_to_pan(pan)), round_half_up(angle_to_tilt(tilt)),
                        math.trunc(r[0])])


def focus(x, y, z, mic_type, rot, ceiling):
    zc = z + 20
    if mic_type != 0:
        xp = x * math.cos(rot) + y * math.sin(rot)
        yp = y * math.cos(rot) - x * math.sin(rot)
        return [xp, -yp, zc] if ceiling else [xp, yp, -zc]
    table = {0: ([-x, y, zc], [-x, -y, -zc]), 90: ([y, x, zc], [y, -x, -zc]),
             180: ([x, -y, zc], [x, y, -zc]), 270: ([-y, -x, zc], [-y, x, -zc])}
    pair = table.get(rot, ([x, y, zc], [x, y, -zc]))
    return pair[0] if ceiling else pair[1]


def tracking(x, y, z, mic_type, dv, dh, dht, ref, rot, ceiling):
    a, b, c = focus(x, y, z, mic_type, rot, ceiling)
    a += dh
    b += dv
    c += dht
    dist = math.sqrt(a * a + b * b + c * c)
    zoom = zoom_proportional(dist)
    pan = math.atan2(a, b) * DEG + ref
    tilt = math.atan(c / math.sqrt(a * a + b * b)) * DEG
    return dict(dist=dist, pan=angle_to_pan(pan), tilt=angle_to_tilt(tilt),
                result=[round_half_up(angle_to_pan(pan)), round_half_up(angle_to_tilt(tilt)), zoom])


def f32(v):
    return struct.unpack('f', struct.pack('f', v))[0]


TABLE_A = [0, 0, 0, 0, 1150, 6450, 9350, 12000, 13150, 14200, 15930, 17000, 17800, 18500, 19400,
           20100, 21000, 21250, 21850, 22200, 22750, 23000, 23500, 23800]
TABLE_B = [260, 260, 260, 260, 1000, 3300, 5000, 6150, 7575, 8500, 9190, 10000, 10600, 11000,
           11600, 12000, 12500, 13000, 13150, 13600, 14000, 14200, 14700, 14800]


def zoom_table(table, distance, lo, hi):
    x = f32(4 * (distance / 150))
    i = min(math.trunc(x), 22)
    f = f32(x - i)
    if f >= 1:
        v = table[23]
    else:
        v = math.trunc(f32(f32(table[i] * f32(1 - f)) + f32(table[i + 1] * f)))
    return min(max(v, lo), hi)


def aim(depth, lateral, height, ref_angle):
    """Integer camera readings that aim at a point of the placement."""
    pan = ref_angle + math.atan2(lateral, depth) * DEG
    tilt = math.atan(height / math.hypot(depth, lateral)) * DEG
    return [round_half_up(angle_to_pan(pan)), round_half_up(angle_to_tilt(tilt))]


def show(name, value):
    print('%-40s %r' % (name, value))


if __name__ == '__main__':
    print('== zoom tables (types 1 and 2)')
    for d in (150, 168.75, 200, 225, 800, 862.5, 5000):
        show('type 1 distance %g' % d, zoom_table(TABLE_A, d, 0, 28448))
    for d in (100, 450, 900):
        show('type 2 distance %g' % d, zoom_table(TABLE_B, d, 320, 21652))

    print('== square, triangulation: centre 300 ahead, 80 across, 150 up, reference pan 1434')
    ref_reading = 1434
    ref_true = ref_reading * 90 / PAN_UNITS
    c1 = aim(270, 50, 150, ref_true)
    c2 = aim(270, 110, 150, ref_true)
    c3 = aim(330, 110, 150, ref_true)
    for p4, t4 in ((4500, 4500), (4500, 3000), (3000, 3000), (3000, 4500)):
        readings = [ref_reading, 0] + c1 + c2 + c3 + [p4, t4]
        show('readings', readings)
        for key, value in square(readings).items():
            show('  ' + key, value)

    print('== square, fallback: corner 2 and 3 straight ahead of the reference pan -2000')
    ref_reading = -2000
    ref_true = ref_reading * 90 / PAN_UNITS
    for lateral, depth3 in ((60, 340), (-60, 460)):
        c1 = aim(400, lateral, 120, ref_true)
        c3 = aim(depth3, 0, 120, ref_true)
        readings = [ref_reading, 0] + c1 + [ref_reading, aim(400, 0, 120, ref_true)[1]] + c3 + [0, 0]
        show('readings', readings)
        for key, value in square(readings).items():
            show('  ' + key, value)

    print('== round, micType 1 (size 30): centre 250 ahead, 200 up, pan reading -2000')
    t1 = aim(250, 0, 200, 0)[1]
    t2 = aim(280, 0, 200, 0)[1]
    images = ([0.6, 0.58, 0.6, 0.5], [0.6, 0.58, 0.5, 0.58], [0.6, 0.58, 0.55, 0.45],
              [0.4, 0.42, 0.45, 0.56])
    for ceiling in (False, True):
        sign = -1 if ceiling else 1
        for image in images:
            r = [5000, -2000, sign * t1, -2000, sign * t2] + image + [1920, 1080]
            show('readings ceiling=%s' % ceiling, r)
            for key, value in round_mic(r, 30, ceiling).items():
                show('  ' + key, value)

    print('== talker positions')
    rows = [(40, -25, 100, 0, 300, 80, 150, 9.001, 90, False),
            (40, -25, 100, 0, 300, 80, -150, 9.001, 90, True),
            (40, -25, 100, 0, 300, 80, 150, 9.001, 45, False),
            (12, 34, 110, 1, 250, 0, 200, -12.554, 0.5, False),
            (12, 34, 110, 1, 250, 0, -200, -12.554, 0.5, True)]
    for row in rows:
        show('talker %r' % (row,), tracking(*row))

    print('== triangulation cases')
    cases = [(10, 20, 10, 30, 1), (100, 20, 100, 30, 2), (-10, 20, -10, 30, 2),
             (-10, 20, -10, 30, 1), (10, 10.05, 10, 30, 1), (100, -80, 100, 30, 1),
             (10, 10.1, 10, 30, 1)]
    for c in cases:
        show('calculateDistance %r' % (c,), calculate_distance(*c, 60))
