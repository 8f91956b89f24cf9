#!/usr/bin/env python3
"""Reference figures for the comparison of several series, computed independently of the
program: the log-likelihood written out term by term in 40-digit arithmetic (mpmath), its
maximum found by Nelder-Mead and polished by a root search on its numerically differentiated
gradient, the tails from mpmath's incomplete gamma and beta functions, and the life factors'
standard errors from a numerical Hessian. Run: python3 series_reference.py"""
import math
import mpmath as mp

mp.mp.dps = 40

# Public example data of an open reliability library's S-N diagram function (its documentation
# example): twelve failures and five run-outs at 1e7 cycles.
RELIABILITY_EXAMPLE = (
    [(340, 15000), (300, 24000), (290, 36000), (275, 80000), (260, 177000), (255, 162000),
     (250, 301000), (235, 290000), (230, 361000), (220, 881000), (215, 1300000), (210, 2500000)],
    [(210, 1e7), (210, 1e7), (205, 1e7), (205, 1e7), (205, 1e7)])
# The steel of tests/statistics/StatisticsData.h.
STEEL = (
    [(380, 5.2e4), (380, 8.1e4), (350, 1.15e5), (350, 1.9e5), (320, 3.1e5), (320, 4.6e5),
     (300, 7.5e5), (300, 1.3e6), (280, 2.2e6), (280, 3.9e6)],
    [(280, 1e7), (260, 1e7), (260, 1e7), (300, 5e6)])
# The steel of tests/data/analysis/steel.dat.
STEEL_FIXTURE = (
    [(420, 6.0e4), (400, 1.1e5), (380, 1.4e5), (350, 3.5e5), (330, 4.6e5), (300, 1.1e6),
     (280, 1.4e6), (260, 2.9e6)],
    [(250, 1.0e7), (240, 1.2e7)])
# Parallel by construction: the second series is the first with every life times 3.
BASE = [(400, 5.0e4), (400, 7.9e4), (360, 1.6e5), (360, 2.2e5), (320, 6.1e5), (320, 4.4e5),
        (280, 1.5e6), (280, 2.4e6)]
SHIFTED = [(s, 3 * n) for s, n in BASE]


def obs(series, double_log):
    out = []
    for j, (broken, runouts) in enumerate(series):
        for s, n in broken:
            out.append((j, mp.log10(s) if double_log else mp.mpf(s), mp.log10(n), False))
        for s, n in runouts:
            out.append((j, mp.log10(s) if double_log else mp.mpf(s), mp.log10(n), True))
    return out


def loglik(observations, a, b, sigma):
    """a, b: functions of the series index."""
    total = mp.mpf(0)
    for j, x, y, censored in observations:
        z = (y - a(j) - b(j) * x) / sigma
        if censored:
            total += mp.log(mp.ncdf(-z))
        else:
            total += -mp.log(sigma) - mp.log(mp.sqrt(2 * mp.pi)) - z * z / 2
    return total


def loglik_float(observations, a, b, sigma):
    """The same in double precision, for the simplex search."""
    total = 0.0
    for j, x, y, censored in observations:
        z = (y - a(j) - b(j) * x) / sigma
        if censored:
            total += math.log(0.5 * math.erfc(z / math.sqrt(2)))
        else:
            total += -math.log(sigma) - 0.5 * math.log(2 * math.pi) - z * z / 2
    return total


def model(kind, k):
    """Parameter unpacking of a nested model: (a(j), b(j), sigma) from a flat vector."""
    if kind == 'separate':
        return 2 * k + 1, lambda p: (lambda j: p[j], lambda j: p[k + j], mp.exp(p[2 * k]))
    if kind == 'parallel':
        return k + 2, lambda p: (lambda j: p[j], lambda j: p[k], mp.exp(p[k + 1]))
    return 3, lambda p: (lambda j: p[0], lambda j: p[1], mp.exp(p[2]))


def nelder_mead(f, start, scale, iterations=6000):
    n = len(start)
    pts = [list(start)] + [[start[i] + (scale[i] if i == d else 0) for i in range(n)]
                           for d in range(n)]
    vals = [f(p) for p in pts]
    for _ in range(iterations):
        order = sorted(range(n + 1), key=lambda i: vals[i])
        pts = [pts[i] for i in order]
        vals = [vals[i] for i in order]
        centroid = [sum(p[i] for p in pts[:-1]) / n for i in range(n)]
        refl = [centroid[i] + (centroid[i] - pts[-1][i]) for i in range(n)]
        fr = f(refl)
        if fr < vals[0]:
            exp_ = [centroid[i] + 2 * (centroid[i] - pts[-1][i]) for i in range(n)]
            fe = f(exp_)
            pts[-1], vals[-1] = (exp_, fe) if fe < fr else (refl, fr)
        elif fr < vals[-2]:
            pts[-1], vals[-1] = refl, fr
        else:
            con = [centroid[i] + 0.5 * (pts[-1][i] - centroid[i]) for i in range(n)]
            fc = f(con)
            if fc < vals[-1]:
                pts[-1], vals[-1] = con, fc
            else:
                pts = [pts[0]] + [[pts[0][i] + 0.5 * (p[i] - pts[0][i]) for i in range(n)]
                                  for p in pts[1:]]
                vals = [vals[0]] + [f(p) for p in pts[1:]]
    return pts[0]


def fit(observations, kind, k, centre, scale):
    size, unpack = model(kind, k)
    # Parameters on the centred and scaled x for a well-conditioned search.
    def scaled_ll(p):
        a, b, sigma = unpack(p)
        return loglik(observations, lambda j: a(j) - b(j) * centre / scale,
                      lambda j: b(j) / scale, sigma)
    # Start: the failures' overall least-squares line.
    fail = [(x, y) for _, x, y, c in observations if not c]
    xs = [(x - centre) / scale for x, _ in fail]
    ys = [y for _, y in fail]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    b0 = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
    a0 = my - b0 * mx
    start = {'separate': [a0] * k + [b0] * k, 'parallel': [a0] * k + [b0],
             'single': [a0, b0]}[kind] + [mp.log(0.2)]
    fobs = [(j, float(x), float(y), c) for j, x, y, c in observations]
    fc, fs = float(centre), float(scale)
    def scaled_ll_float(p):
        a, b, _ = unpack(p)
        return loglik_float(fobs, lambda j: a(j) - b(j) * fc / fs, lambda j: b(j) / fs,
                            math.exp(p[-1]))
    p = [float(v) for v in start]
    for _ in range(3):  # restarts from the last optimum
        p = nelder_mead(lambda q: -scaled_ll_float(q), p, [0.3] * size, 3000)
    mp.mp.dps = 30
    grad = lambda *q: [mp.diff(lambda t: scaled_ll(list(q[:i]) + [t] + list(q[i + 1:])), q[i])
                       for i in range(size)]
    p = mp.findroot(grad, [mp.mpf(v) for v in p], tol=mp.mpf(10) ** -24)
    p = [p[i] for i in range(size)]
    a, b, sigma = unpack(p)
    reported = ([a(j) - b(j) * centre / scale for j in range(k if kind != 'single' else 1)],
                [b(j) / scale for j in range(k if kind == 'separate' else 1)], sigma,
                scaled_ll(p))
    return reported, p, scaled_ll


def hessian(f, p):
    n = len(p)
    h = mp.matrix(n, n)
    for r in range(n):
        for c in range(n):
            orders = [0] * n
            orders[r] += 1
            orders[c] += 1
            h[r, c] = mp.diff(lambda *q: f(list(q)), p, tuple(orders))
    return h


def sums(points):
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    sxx = sum((x - mx) ** 2 for x in xs)
    sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    syy = sum((y - my) ** 2 for y in ys)
    return sxx, sxy, syy


def compare(name, series, double_log, confidence=95):
    k = len(series)
    observations = obs(series, double_log)
    fail = [x for _, x, _, c in observations if not c]
    centre = sum(fail) / len(fail)
    scale = mp.sqrt(sum((x - centre) ** 2 for x in fail) / len(fail))
    print(f'== {name} ({"double" if double_log else "semi"})')
    results = {}
    for kind in ('separate', 'parallel', 'single'):
        (a, b, sigma, ll), p, f = fit(observations, kind, k, centre, scale)
        results[kind] = (ll, p, f)
        print(f'{kind}: a={[mp.nstr(v, 15) for v in a]} b={[mp.nstr(v, 15) for v in b]} '
              f'sigma={mp.nstr(sigma, 15)} ll={mp.nstr(ll, 15)}')
    df = k - 1
    for label, hi, lo in (('lrSlopes', 'separate', 'parallel'), ('lrLines', 'parallel', 'single')):
        stat = max(0, 2 * (results[hi][0] - results[lo][0]))
        p = mp.gammainc(mp.mpf(df) / 2, stat / 2, mp.inf, regularized=True)
        print(f'{label}: statistic={mp.nstr(stat, 15)} df={df} p={mp.nstr(p, 15)}')
    groups = [[(x, y) for j2, x, y, c in observations if j2 == j and not c] for j in range(k)]
    n = sum(len(g) for g in groups)
    per = [sums(g) for g in groups]
    sse_sep = sum(syy - sxy ** 2 / sxx for sxx, sxy, syy in per)
    wxx, wxy, wyy = (sum(v[i] for v in per) for i in range(3))
    sse_par = wyy - wxy ** 2 / wxx
    txx, txy, tyy = sums([pt for g in groups for pt in g])
    sse_one = tyy - txy ** 2 / txx
    for label, num, den, d2 in (('fSlopes', sse_par - sse_sep, sse_sep, n - 2 * k),
                                ('fLines', sse_one - sse_par, sse_par, n - k - 1)):
        stat = max(0, (num / df) / (den / d2))
        p = mp.betainc(mp.mpf(d2) / 2, mp.mpf(df) / 2, 0, d2 / (d2 + df * stat),
                       regularized=True)
        print(f'{label}: statistic={mp.nstr(stat, 15)} df1={df} df2={d2} p={mp.nstr(p, 15)}')
    ll, p, f = results['parallel']
    cov = -hessian(f, p) ** -1
    z = mp.sqrt(2) * mp.erfinv(mp.mpf(confidence) / 100)
    for j in range(1, k):
        d = p[j] - p[0]
        se = mp.sqrt(cov[j, j] + cov[0, 0] - 2 * cov[j, 0])
        print(f'lifeFactor series={j + 1}: factor={mp.nstr(10 ** d, 15)} '
              f'lower={mp.nstr(10 ** (d - z * se), 15)} upper={mp.nstr(10 ** (d + z * se), 15)}')


if __name__ == '__main__':
    import sys
    if sys.argv[1:] == ['fixture']:
        compare('reliability example vs steel.dat', [RELIABILITY_EXAMPLE, STEEL_FIXTURE], True)
        sys.exit()
    compare('reliability example vs steel', [RELIABILITY_EXAMPLE, STEEL], False)
    compare('reliability example vs steel', [RELIABILITY_EXAMPLE, STEEL], True)
    compare('parallel by construction', [(BASE, []), (SHIFTED, [])], True)
