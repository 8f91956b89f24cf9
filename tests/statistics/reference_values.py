#!/usr/bin/env python3
"""Independent reference values for the statistics tests, with the Python standard library only.

The censored maximum-likelihood fit is found by Nelder-Mead simplex search (no derivatives) on
the log-likelihood written with math.erfc; the standard errors from a central finite-difference
Hessian. The Student t and non-central t quantiles come from numerical integration (composite
Simpson rule) of their distribution functions and bisection. None of this shares code or method
with the C++ implementation (Newton's method with analytic derivatives, Boost.Math quantiles).
Run: python3 tests/statistics/reference_values.py
"""
import math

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


if __name__ == "__main__":
    for name, broken, runouts, dl in (("steel, semi-log", STEEL_BROKEN, STEEL_RUNOUTS, False),
                                      ("aluminium, double-log", ALU_BROKEN, ALU_RUNOUTS, True)):
        a, b, sigma, sea, seb, ses, ll = ml(broken, runouts, dl)
        print(f"{name}: ML a={a:.12g} b={b:.12g} sigma={sigma:.12g} seA={sea:.8g} seB={seb:.8g} "
              f"seSigma={ses:.8g} logL={ll:.12g}")
        for life, kinds in bounds(broken, runouts, dl, 0.95, 0.90).items():
            for kind, (lo, up) in kinds.items():
                print(f"  {kind} at {life:g}: lower={lo:.12g} upper={up:.12g}")
