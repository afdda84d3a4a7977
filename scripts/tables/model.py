"""Shared balance model for the table generator and the rough simulator (scratch)."""
import math

# qi card amounts by card level (fixed by the rules)
QI_CARD = [1, 3, 10, 30, 100, 300, 1000, 3000, 10000, 30000]
STEP = [(0.5, 0), (0.25, 1), (0.15, 2), (0.08, 3), (0.015, 4), (0.004, 5), (0.001, 6)]


def qi_card_mean(level):
    s = 0.0
    for p, d in STEP:
        s += p * QI_CARD[min(level + d, 10) - 1]
    return s


def nice(x, sig=2):
    """Round to `sig` significant digits (integers below 100 stay exact)."""
    x = float(x)
    if x < 100:
        return max(1, int(round(x)))
    e = int(math.floor(math.log10(x))) - sig + 1
    return int(round(x / 10 ** e) * 10 ** e)


# typical full power of a careful player at realm r (realm power times a middling
# constitution plus level-fitting gear)
def F(r):
    return 100.0 * 1.12 ** r


def band_level(r):
    """Item/map level whose home band holds realm r."""
    return min(10, r // 9 + 1)


def U(level):
    """Economy unit: stones scale by 3 per level."""
    return 3 ** (level - 1)
