#!/usr/bin/env python3
"""Independent reference values for the statistics tests, with the Python standard library only.

The censored maximum-likelihood fit is found by Nelder-Mead simplex search (no derivatives) on
the log-likelihood written with math.erfc; the standard errors from a central finite-difference
Hessian. The Student t and non-central t quantiles come from numerical integration (composite
Simpson rule) of their distribution functions and bisection. None of this shares code or method
with the C++ implementation (Newton's method with analytic derivatives, Boost.Math quantiles).

The fatigue strength at the limit life: the zone is formed from the raw specimens; the maximum-
likelihood optimum is found by Nelder-Mead on (mu, ln sigma), its standard errors from a finite-
difference Hessian in (mu, sigma); the profile likelihood by golden-section search over ln sigma
and its interval bounds by bisection on mu (the C++ code: Newton on the probit coefficients and on
the deficit); the probit quantiles from statistics.NormalDist.
The whole S-N curve with its knee: the sets A, B and Z are formed from the raw specimens here
again; the five-parameter likelihood is maximised by Nelder-Mead from several starts on
(k, log10 ND, log10 SD, ln s_N, ln s_S) with no use of its split into a line and a probit fit
(the C++ code: least squares, Newton's method and a profile search with bisection on the
derivative). The pearl chain is computed from its definition with statistics.NormalDist.
Run: python3 tests/statistics/reference_values.py [strength|knee]  (only that part)
"""
import math
from statistics import NormalDist

STEEL_BROKEN = [(380, 5.2e4), (380, 8.1e4), (350, 1.15e5), (350, 1.9e5), (320, 3.1e5),
                (320, 4.6e5), (300, 7.5e5), (300, 1.3e6), (280, 2.2e6), (280, 3.9e6)]
STEEL_RUNOUTS = [(280, 1e7), (260, 1e7), (260, 1e7), (300, 5e6)]
ALU_BROKEN = [(220, 3.0e4), (200, 6.5e4), (180, 1.4e5), (180, 2.2e5), (160, 4.1e5),
              (150, 9.0e5), (140, 1.6e6), (130, 3.5e6), (130, 6.0e6)]
ALU_RUNOUTS = [(120, 2e7), (120, 2e7), (130, 2e7)]
LIVES = [2e6, 1e7]


def log10(v):
    return math.log(v) / math.log(10.0)


def loglik(theta, obs):
    a, b, tau = theta
    s = math.exp(tau)
    total = 0.0
    for x, y, censored in obs:
        z = (y - a - b * x) / s
        if censored:
            total += math.log(0.5 * math.erfc(z / math.sqrt(2.0)))
        else:
            total += -0.5 * z * z - 0.5 * math.log(2 * math.pi) - tau
    return total


def nelder_mead(f, x0, steps, iters=20000):
    n = len(x0)
    pts = [list(x0)]
    for i in range(n):
        p = list(x0)
        p[i] += steps[i]
        pts.append(p)
    vals = [f(p) for p in pts]
    for _ in range(iters):
        order = sorted(range(n + 1), key=lambda i: vals[i])
        pts = [pts[i] for i in order]
        vals = [vals[i] for i in order]
        if abs(vals[-1] - vals[0]) < 1e-15 * (1 + abs(vals[0])) and \
                max(abs(pts[-1][j] - pts[0][j]) for j in range(n)) < 1e-13:
            break
        c = [sum(p[j] for p in pts[:-1]) / n for j in range(n)]
        r = [c[j] + (c[j] - pts[-1][j]) for j in range(n)]
        fr = f(r)
        if fr < vals[0]:
            e = [c[j] + 2 * (c[j] - pts[-1][j]) for j in range(n)]
            fe = f(e)
            pts[-1], vals[-1] = (e, fe) if fe < fr else (r, fr)
        elif fr < vals[-2]:
            pts[-1], vals[-1] = r, fr
        else:
            k = [c[j] + 0.5 * (pts[-1][j] - c[j]) for j in range(n)]
            fk = f(k)
            if fk < vals[-1]:
                pts[-1], vals[-1] = k, fk
            else:
                for i in range(1, n + 1):
                    pts[i] = [pts[0][j] + 0.5 * (pts[i][j] - pts[0][j]) for j in range(n)]
                    vals[i] = f(pts[i])
    return pts[0], vals[0]


def invert3(m):
    a, b, c = m[0]
    d, e, f = m[1]
    g, h, i = m[2]
    det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g)
    return [[(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det],
            [(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det],
            [(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det]]


def ml(broken, runouts, double_log):
    tx = (lambda s: log10(s)) if double_log else (lambda s: float(s))
    obs = [(tx(s), log10(n), False) for s, n in broken] + [(tx(s), log10(n), True) for s, n in runouts]
    # Start: a crude line through the broken data, then restarts of the simplex until it rests.
    best = [10.0 if not double_log else 20.0, -0.01 if not double_log else -6.0, math.log(0.3)]
    val = None
    for _ in range(30):
        best, v = nelder_mead(lambda t: -loglik(t, obs), best, [0.5, 0.001 if not double_log else 0.5, 0.2])
        if val is not None and abs(v - val) < 1e-14:
            break
        val = v
    h = [1e-4, 1e-6 if not double_log else 1e-4, 1e-4]
    hess = [[0.0] * 3 for _ in range(3)]
    for i in range(3):
        for j in range(3):
            def at(di, dj):
                t = list(best)
                t[i] += di * h[i]
                t[j] += dj * h[j]
                return loglik(t, obs)
            hess[i][j] = (at(1, 1) - at(1, -1) - at(-1, 1) + at(-1, -1)) / (4 * h[i] * h[j])
    cov = invert3([[-v for v in row] for row in hess])
    sigma = math.exp(best[2])
    return best[0], best[1], sigma, math.sqrt(cov[0][0]), math.sqrt(cov[1][1]), \
        sigma * math.sqrt(cov[2][2]), -val


def simpson(f, lo, hi, n=4000):
    step = (hi - lo) / n
    total = f(lo) + f(hi)
    for i in range(1, n):
        total += (4 if i % 2 else 2) * f(lo + i * step)
    return total * step / 3


def phi_cdf(z):
    return 0.5 * math.erfc(-z / math.sqrt(2))


def chi2_pdf(u, nu):
    if u <= 0:
        return 0.0
    return math.exp((nu / 2 - 1) * math.log(u) - u / 2 - (nu / 2) * math.log(2) - math.lgamma(nu / 2))


def nct_cdf(t, nu, delta):
    # P(T <= t) = integral over u of Phi(t sqrt(u / nu) - delta) chi2_nu(u) du.
    hi = nu + 40 * math.sqrt(2 * nu) + 60
    return simpson(lambda u: phi_cdf(t * math.sqrt(u / nu) - delta) * chi2_pdf(u, nu), 0.0, hi, 20000)


def bisect(f, target, lo, hi):
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if f(mid) < target:
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi)


def normal_quantile(p):
    return bisect(phi_cdf, p, -40, 40)


def bounds(broken, runouts, double_log, level, reliability):
    pts = [(log10(n), log10(s) if double_log else float(s)) for s, n in broken]
    pts += [(log10(n), log10(s) if double_log else float(s)) for s, n in runouts if n >= 1e6]
    n = len(pts)
    mx = sum(p[0] for p in pts) / n
    my = sum(p[1] for p in pts) / n
    sxx = sum((p[0] - mx) ** 2 for p in pts)
    sxy = sum((p[0] - mx) * (p[1] - my) for p in pts)
    slope = sxy / sxx
    icpt = my - slope * mx
    res = sum((p[1] - icpt - slope * p[0]) ** 2 for p in pts)
    s = math.sqrt(res / (n - 2))
    nu = n - 2
    t = bisect(lambda v: nct_cdf(v, nu, 0.0), (1 + level) / 2, 0, 50)
    zr = normal_quantile(reliability)
    out = {}
    for life in LIVES:
        x = log10(life)
        yhat = icpt + slope * x
        h = 1 / n + (x - mx) ** 2 / sxx
        ne = 1 / h
        k = bisect(lambda v: nct_cdf(v, nu, zr * math.sqrt(ne)), level, 0, 200) / math.sqrt(ne)
        conv = (lambda v: 10 ** v) if double_log else (lambda v: v)
        out[life] = {
            "confidence": (conv(yhat - t * s * math.sqrt(h)), conv(yhat + t * s * math.sqrt(h))),
            "prediction": (conv(yhat - t * s * math.sqrt(1 + h)), conv(yhat + t * s * math.sqrt(1 + h))),
            "tolerance": (conv(yhat - k * s), conv(yhat + k * s)),
        }
    return out


# Fatigue strength at the limit life. Each set: (stress, cycles, run-out) as in a test-result file.
# ISO 12107's worked staircase example (steel S34MnV, step 20 MPa).
ISO_S34MNV = [(300, 1e6, False)] * 3 + [(280, 1e6, False)] * 2 + [(280, 1e7, True)] * 4 + \
    [(260, 1e7, True)] * 3
# The public tests of an open fatigue library (DIN 50100 probit test: a finite-life zone from 450 MPa
# down, mixed levels 350 and 325 MPa, pure run-out levels 300 and 290 MPa; run-outs at 1e7).
PROBIT_HORIZONS = [(450, n, False) for n in (3.4e4, 5.4e4, 6.0e4, 7.6e4)] + \
    [(400, n, False) for n in (5.3e4, 9.4e4, 2.07e5, 2.27e5)] + \
    [(375, n, False) for n in (6.8e4, 2.34e5, 3.96e5, 5.0e5, 6.0e5, 7.09e5)] + \
    [(350, n, False) for n in (1.7e5, 1.87e5, 2.2e5, 2.89e5, 3.09e5)] + [(350, 1e7, True)] + \
    [(325, 6.75e5, False), (325, 7.51e5, False)] + [(325, 1e7, True)] * 8 + \
    [(300, 1e7, True)] * 9 + [(290, 1e7, True)] * 9
# The same library's tests: a finite-life series with run-outs at 1e7 at 200 and 175 MPa.
LIBRARY_SERIES = [(450, n, False) for n in (127700, 108000, 124000, 127000, 101000)] + \
    [(400, n, False) for n in (199000, 213600, 166000, 146000, 140600)] + \
    [(350, n, False) for n in (295000, 264000, 330000, 352000, 438000)] + \
    [(300, n, False) for n in (645600, 412000, 772000, 501200, 593600)] + \
    [(250, n, False) for n in (1856000, 1989900, 2114500, 1121400, 1233600)] + \
    [(200, 1e7, True), (200, 5131700, False), (200, 3857300, False)] + \
    [(175, 9620900, False), (175, 7634000, False)] + [(175, 1e7, True)] * 3
# An up-and-down series on 20 MPa steps (our own; tests/data/statistics/staircase.dat), with a
# broken specimen beyond the limit life (a survival) and a run-out stopped before it (left out)
# for a chosen limit of 1e7 cycles.
STAIRCASE = [(280, 2.1e6, False), (260, 1e7, True), (280, 3.4e6, False), (260, 4.4e6, False),
             (240, 1e7, True), (260, 1.3e7, False), (280, 1e7, True), (300, 1.2e6, False),
             (280, 5.6e6, False), (260, 2.9e6, False), (240, 1e7, True), (260, 1e7, True),
             (280, 5e6, True), (300, 8.7e5, False), (300, 2.6e6, False), (240, 6.3e6, False),
             (240, 1e7, True)]
# Few specimens: the interval of the mean is open above (its deficit never reaches the quantile).
OPEN_SIDE = [(300, 1e6, False), (300, 2e6, False), (300, 1e7, True), (280, 3e6, False),
             (280, 1e7, True), (280, 1e7, True), (260, 1e7, True), (260, 1e7, True),
             (260, 1e7, True)]


def zone(specimens, limit=None):
    """The zone's levels {stress: [failures, survivals]} and the run-outs left out below N_L."""
    if limit is None:
        limit = min(n for s, n, ro in specimens if ro)
    failures, survivals, below = [], [], 0
    for s, n, ro in specimens:
        if not ro and n <= limit:
            failures.append(s)
        elif not ro or n >= limit:
            survivals.append(s)
        else:
            below += 1
    top_survival = max(survivals)
    above = [s for s in failures if s > top_survival]
    top = min(above) if above else top_survival
    levels = {}
    for s in failures:
        if s <= top:
            levels.setdefault(s, [0, 0])[0] += 1
    for s in survivals:
        if s <= top:
            levels.setdefault(s, [0, 0])[1] += 1
    return dict(sorted(levels.items())), below


def coordinate(s, lognormal):
    return log10(s) if lognormal else float(s)


def log_phi(x):
    if x > -30:
        return math.log(0.5 * math.erfc(-x / math.sqrt(2.0)))
    # The far lower tail by the asymptotic series of Mills' ratio, where erfc underflows.
    return -0.5 * x * x - math.log(-x) - 0.5 * math.log(2 * math.pi) + \
        math.log(1 - 1 / x ** 2 + 3 / x ** 4 - 15 / x ** 6)


def strength_loglik(levels, lognormal, mu, sigma):
    total = 0.0
    for s, (f, r) in levels.items():
        v = coordinate(s, lognormal)
        total += f * log_phi((v - mu) / sigma) + r * log_phi((mu - v) / sigma)
    return total


def strength_ml(levels, lognormal, confidence):
    vs = [coordinate(s, lognormal) for s in levels]
    span = max(vs) - min(vs)
    best = [sum(vs) / len(vs), math.log(span / 4)]
    val = None
    for _ in range(40):
        best, v = nelder_mead(lambda t: -strength_loglik(levels, lognormal, t[0], math.exp(t[1])),
                              best, [span / 10, 0.3])
        if val is not None and abs(v - val) < 1e-15:
            break
        val = v
    mu, sigma, lhat = best[0], math.exp(best[1]), -val
    h = [span * 1e-4, sigma * 1e-4]
    hess = [[0.0, 0.0], [0.0, 0.0]]
    for i in range(2):
        for j in range(2):
            def at(di, dj):
                t = [mu, sigma]
                t[i] += di * h[i]
                t[j] += dj * h[j]
                return strength_loglik(levels, lognormal, t[0], t[1])
            hess[i][j] = (at(1, 1) - at(1, -1) - at(-1, 1) + at(-1, -1)) / (4 * h[i] * h[j])
    det = hess[0][0] * hess[1][1] - hess[0][1] ** 2
    se_mu, se_sigma = math.sqrt(-hess[1][1] / det), math.sqrt(-hess[0][0] / det)

    def profile(m):
        f = lambda t: -strength_loglik(levels, lognormal, m, math.exp(t))
        lo, hi = math.log(span) - 40, math.log(span) + 40
        g = (math.sqrt(5) - 1) / 2
        for _ in range(150):
            a, b = hi - g * (hi - lo), lo + g * (hi - lo)
            if f(a) < f(b):
                hi = b
            else:
                lo = a
        return -f(0.5 * (lo + hi))

    q = NormalDist().inv_cdf(0.5 + confidence / 2) ** 2
    bounds_found = []
    for side in (-1, 1):
        step, inner, outer = se_mu / 2, mu, mu
        found = False
        for _ in range(60):
            outer = mu + side * step
            if 2 * (lhat - profile(outer)) >= q:
                found = True
                break
            inner, step = outer, step * 2
        if not found:
            bounds_found.append(None)
            continue
        for _ in range(100):
            mid = 0.5 * (inner + outer)
            if 2 * (lhat - profile(mid)) < q:
                inner = mid
            else:
                outer = mid
        bounds_found.append(0.5 * (inner + outer))
    return mu, sigma, se_mu, se_sigma, lhat, bounds_found[0], bounds_found[1]


def strength_probit(levels, lognormal):
    top_survival = max(s for s, (f, r) in levels.items() if r > 0)
    lowest_failure = min(s for s, (f, r) in levels.items() if f > 0)
    pure_below = [s for s, (f, r) in levels.items() if f == 0 and s < lowest_failure]
    used = [s for s in levels if s <= top_survival and (s not in pure_below or s == max(pure_below))]
    xs, ys = [], []
    for s in used:
        f, r = levels[s]
        n = f + r
        p = (1 - 0.5 ** (1 / n)) if f == 0 else (0.5 ** (1 / n) if f == n else (3 * f - 1) / (3 * n + 1))
        xs.append(coordinate(s, lognormal))
        ys.append(NormalDist().inv_cdf(p))
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    beta = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
    mean, sd = mx - my / beta, 1 / beta
    z90 = NormalDist().inv_cdf(0.9)
    if lognormal:
        ts = 10 ** (2 * z90 * sd)
    else:
        ts = (mean + z90 * sd) / (mean - z90 * sd)
    return used, mean, sd, ts


def strength_report():
    sets = (("ISO 12107 S34MnV", ISO_S34MNV, None), ("probit horizons", PROBIT_HORIZONS, None),
            ("library series", LIBRARY_SERIES, None), ("staircase", STAIRCASE, 1e7),
            ("open side", OPEN_SIDE, None))
    for name, specimens, limit in sets:
        levels, below = zone(specimens, limit)
        print(f"{name}: levels {levels} run-outs below the limit {below}")
        for lognormal in (False, True):
            scale = "lognormal" if lognormal else "normal"
            failures = [s for s, (f, r) in levels.items() if f > 0]
            survivals = [s for s, (f, r) in levels.items() if r > 0]
            if min(failures) < max(survivals) and max(failures) > min(survivals):
                mu, sigma, se_mu, se_sigma, lhat, lower, upper = strength_ml(levels, lognormal, 0.95)
                print(f"  {scale} ML: mu={mu:.13g} sigma={sigma:.13g} seMu={se_mu:.9g} "
                      f"seSigma={se_sigma:.9g} logL={lhat:.13g} lower95={lower!r} upper95={upper!r}")
            used, mean, sd, ts = strength_probit(levels, lognormal)
            print(f"  {scale} probit on {used}: mean={mean:.13g} sd={sd:.13g} ts={ts:.13g}"
                  + (f" median={10 ** mean:.13g}" if lognormal else ""))


# The whole S-N curve with its knee. Each set: (stress, cycles, run-out).
# The open library's test data "data" (40 specimens, run-outs at 1e7).
KNEE_LIBRARY = [(450, n, False) for n in (3.4e4, 5.4e4, 6.0e4, 7.6e4)] + \
    [(400, n, False) for n in (5.3e4, 9.4e4, 2.07e5, 2.27e5)] + \
    [(375, n, False) for n in (6.8e4, 2.34e5, 3.96e5, 5.0e5, 6.0e5, 7.09e5)] + \
    [(350, n, False) for n in (1.7e5, 1.87e5, 2.2e5, 2.89e5, 3.09e5)] + [(350, 1e7, True)] + \
    [(325, 6.75e5, False), (325, 7.51e5, False)] + [(325, 1e7, True)] * 8 + \
    [(300, 8.95e5, False)] + [(300, 1e7, True)] * 9
# The same library's "data_01": one mixed level (500 MPa), run-outs as cycles beyond 1e7.
KNEE_ONE_MIXED = [(620, 65783, False), (620, 89552, False), (620, 115800, False),
                  (550, 141826, False), (550, 190443, False), (500, 293418, False),
                  (500, 383341, False), (500, 525438, False), (500, 967091, False),
                  (500, 99505992, False), (480, 99524024, False), (480, 199563776, False)]
Z90 = NormalDist().inv_cdf(0.9)


def knee_sets(specimens, limit):
    """A and Z as [(v, y, stress)], B as [(v, failed)], with the pure survival levels dropped."""
    fails = [(s, n) for s, n, ro in specimens if not ro and n <= limit]
    survs = [s for s, n, ro in specimens if (not ro and n > limit) or (ro and n >= limit)]
    s_r = max(survs) if survs else None
    low_fail = min(s for s, n in fails)
    pure = sorted({s for s in survs if s < low_fail and s not in {f for f, n in fails}})
    dropped = set(pure[:-1])
    zone = [(log10(s), log10(n), s) for s, n in fails if s_r is None or s > s_r]
    at_or_below = [s for s, n in fails if s_r is not None and s <= s_r]
    s_h = max(at_or_below) if at_or_below else None
    finite = zone + [(log10(s), log10(n), s) for s, n in fails if s == s_h]
    infinite = [(log10(s), True) for s, n in fails] + \
        [(log10(s), False) for s in survs if s not in dropped]
    return finite, infinite, zone


def knee_loglik(finite, infinite, k, w, u, s_n, s_s):
    total = 0.0
    for v, y, _ in finite:
        r = y + k * (v - u) - w
        total += -math.log(s_n) - 0.5 * math.log(2 * math.pi) - r * r / (2 * s_n * s_n)
    for v, failed in infinite:
        total += log_phi((v - u) / s_s if failed else (u - v) / s_s)
    return total


def knee_ml(specimens, limit, fixed, starts):
    """The best of Nelder-Mead runs over the free ones of (k, w, u, ln s_N, ln s_S)."""
    finite, infinite, _ = knee_sets(specimens, limit)
    names = ["k", "w", "u", "sn", "ss"]
    free = [i for i, name in enumerate(names) if name not in fixed]

    def full(t):
        p = [fixed.get(name) for name in names]
        for j, i in enumerate(free):
            p[i] = t[j]
        k, w, u, a, b = p
        return k, w, u, (a if "sn" in fixed else math.exp(a)), (b if "ss" in fixed else math.exp(b))

    def negative(t):
        try:
            return -knee_loglik(finite, infinite, *full(t))
        except (ValueError, OverflowError):
            return float("inf")

    best, best_val = None, float("inf")
    for start in starts:
        x0 = [start[i] for i in free]
        steps = [[1.0, 0.3, 0.02, 0.3, 0.3][i] for i in free]
        val = None
        for _ in range(40):
            x0, v = nelder_mead(negative, x0, steps)
            if val is not None and abs(v - val) < 1e-13:
                break
            val = v
        if v < best_val:
            best, best_val = x0, v
    k, w, u, s_n, s_s = full(best)
    two_z = 2 * Z90
    return {"k": k, "nd": 10 ** w, "sd": 10 ** u, "tn": 10 ** (two_z * s_n),
            "ts": 10 ** (two_z * s_s), "logL": -best_val,
            "bic": 2 * best_val + 5 * math.log(len(infinite)), "A": len(finite),
            "B": len(infinite)}


def pearl_chain(specimens, limit):
    _, _, zone = knee_sets(specimens, limit)
    n = len(zone)
    mv = sum(v for v, y, s in zone) / n
    my = sum(y for v, y, s in zone) / n
    k = -sum((v - mv) * (y - my) for v, y, s in zone) / sum((v - mv) ** 2 for v, y, s in zone)
    mean_stress = sum(s for v, y, s in zone) / n
    shifted = sorted(y + k * (v - log10(mean_stress)) for v, y, s in zone)
    q = [NormalDist().inv_cdf((3 * i - 1) / (3 * n + 1)) for i in range(1, n + 1)]
    sy, sq = sum(shifted) / n, sum(q) / n
    b = sum((a - sy) * (c - sq) for a, c in zip(shifted, q)) / sum((a - sy) ** 2 for a in shifted)
    a = sq - b * sy
    tn = 10 ** (2 * Z90 / b)
    return {"k": k, "meanStress": mean_stress, "tn": tn, "ts": tn ** (1 / k),
            "n50": 10 ** (-a / b), "specimens": n, "levels": sorted({s for v, y, s in zone})}


def knee_report():
    two_z = 2 * Z90
    pc = pearl_chain(KNEE_LIBRARY, 1e7)
    print("knee, library data: pearl chain", {key: pc[key] for key in pc})
    starts = [[k, w, u, math.log(sn), math.log(ss)] for k in (4.0, 7.0, 12.0)
              for w, u in ((5.5, 2.5), (6.2, 2.55)) for sn, ss in ((0.1, 0.02), (0.3, 0.05))]
    cases = (("library data, all free", KNEE_LIBRARY, {}),
             ("library data, k 8 and TN 6 fixed", KNEE_LIBRARY,
              {"k": 8.0, "sn": log10(6.0) / two_z}),
             ("library data, ND 5e5 fixed", KNEE_LIBRARY, {"w": log10(5e5)}),
             ("library data, ND 5e5 and k 7 fixed", KNEE_LIBRARY, {"w": log10(5e5), "k": 7.0}),
             ("library data, SD 340 fixed", KNEE_LIBRARY, {"u": log10(340)}),
             ("library data, TS 1.2 fixed", KNEE_LIBRARY, {"ss": log10(1.2) / two_z}))
    for name, specimens, fixed in cases:
        r = knee_ml(specimens, 1e7, fixed, starts)
        print(f"knee, {name}: " + " ".join(f"{key}={r[key]:.13g}" for key in r))
    pc = pearl_chain(KNEE_ONE_MIXED, 1e7)
    print("knee, one mixed level: pearl chain", {key: pc[key] for key in pc})
    starts = [[k, w, u, math.log(sn), 0.0] for k in (4.0, 8.0, 12.0)
              for w, u in ((5.5, 2.65), (5.9, 2.7)) for sn in (0.05, 0.2)]
    r = knee_ml(KNEE_ONE_MIXED, 1e7, {"ss": log10(pc["ts"]) / two_z}, starts)
    print("knee, one mixed level, TS from the pearl chain: " +
          " ".join(f"{key}={r[key]:.13g}" for key in r))


if __name__ == "__main__":
    import sys
    if sys.argv[1:] == ["strength"]:
        strength_report()
        sys.exit(0)
    if sys.argv[1:] == ["knee"]:
        knee_report()
        sys.exit(0)
    for name, broken, runouts, dl in (("steel, semi-log", STEEL_BROKEN, STEEL_RUNOUTS, False),
                                      ("aluminium, double-log", ALU_BROKEN, ALU_RUNOUTS, True)):
        a, b, sigma, sea, seb, ses, ll = ml(broken, runouts, dl)
        print(f"{name}: ML a={a:.12g} b={b:.12g} sigma={sigma:.12g} seA={sea:.8g} seB={seb:.8g} "
              f"seSigma={ses:.8g} logL={ll:.12g}")
        for life, kinds in bounds(broken, runouts, dl, 0.95, 0.90).items():
            for kind, (lo, up) in kinds.items():
                print(f"  {kind} at {life:g}: lower={lo:.12g} upper={up:.12g}")
    strength_report()
    knee_report()
