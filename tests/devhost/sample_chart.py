"""The development host's sample chart worked out on its own, from the rules that make it
(devhost/SampleData.cpp, devhost/FormulaIndex.cpp): the bars drawn by a 32-bit xorshift
walk in whole cents, each line computed in doubles and narrowed to a float, as the host
hands it to the page."""
import struct

BAR_COUNT = 300


def narrowed(value):
    """The float nearest the double, as C narrows it."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def bars():
    """The sample bars as (open, high, low, close, volume), each a float."""
    state = 20240102

    def below(bound):
        nonlocal state
        state ^= (state << 13) & 0xFFFFFFFF
        state ^= state >> 17
        state ^= (state << 5) & 0xFFFFFFFF
        return state % bound

    def clamp(cents):
        return min(max(cents, 1040), 2960)

    result = []
    close = 2000
    for _ in range(BAR_COUNT):
        open_ = clamp(close + below(41) - 20)
        # Integer division towards zero, as C's.
        pull = int((2000 - open_) / 100)
        close = clamp(open_ + below(121) - 60 + pull)
        high = max(open_, close) + below(31)
        low = min(open_, close) - below(31)
        lots = 500 + below(9000)
        result.append(tuple(narrowed(cents / 100) for cents in (open_, high, low, close)) +
                      (float(lots * 100),))
    return result


def moving_average(x, n):
    return [float("nan") if i < n - 1 else sum(x[i + 1 - n:i + 1]) / n for i in range(len(x))]


def weighted_average(x, n, m):
    y = []
    for i, value in enumerate(x):
        y.append(value if i == 0 else (m * value + (n - m) * y[-1]) / n)
    return y


def exponential_average(x, n):
    y = []
    for i, value in enumerate(x):
        y.append(value if i == 0 else (2 * value + (n - 1) * y[-1]) / (n + 1))
    return y


def stochastic(close, high, low, n):
    rsv = []
    for i in range(len(close)):
        first = max(0, i + 1 - n)
        highest, lowest = max(high[first:i + 1]), min(low[first:i + 1])
        rsv.append(50 if highest == lowest else (close[i] - lowest) / (highest - lowest) * 100)
    return rsv


def relative_strength(close, n):
    rise, change = [0.0], [0.0]
    for i in range(1, len(close)):
        delta = close[i] - close[i - 1]
        rise.append(max(delta, 0.0))
        change.append(abs(delta))
    up, both = weighted_average(rise, n, 1), weighted_average(change, n, 1)
    return [50 if b == 0 else u / b * 100 for u, b in zip(up, both)]


def lines():
    """The sample formula index's lines the tests name, each a list of floats by bar."""
    open_, high, low, close, volume = (list(field) for field in zip(*bars()))
    k = weighted_average(stochastic(close, high, low, 9), 3, 1)
    d = weighted_average(k, 3, 1)
    dif = [a - b for a, b in zip(exponential_average(close, 12), exponential_average(close, 26))]
    dea = exponential_average(dif, 9)
    series = {
        "CLOSE": close, "OPEN": open_, "HIGH": high, "LOW": low, "VOL": volume,
        "MA.MA1": moving_average(close, 5), "MA.MA2": moving_average(close, 10),
        "KDJ.K": k, "KDJ.D": d, "KDJ.J": [3 * a - 2 * b for a, b in zip(k, d)],
        "RSI.RSI1": relative_strength(close, 6),
        "MACD.MACD": [(a - b) * 2 for a, b in zip(dif, dea)],
    }
    return {name: [narrowed(value) for value in values] for name, values in series.items()}
