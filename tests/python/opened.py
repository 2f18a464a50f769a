"""How the Python tests open each method: with a seed where the method takes one, and
SUBKEY32 and SUBKEY64 with their opt-in and an odd stream, the only way numpy may draw from
them."""
import qelrng

METHODS = qelrng.methods()
SEEDED = [m for m in METHODS if m != "RDRAND"]
PROGRESSIONS = {"SUBKEY32", "SUBKEY64"}
NARROW = {"MT1998", "MT32", "MTHYBRID", "PCG32I", "FRY2X32", "SUBKEY32"}  # 32-bit words
SHORT = {"RANUNI"}  # 31-bit words
WIDE = [m for m in METHODS if m not in NARROW | SHORT]


def open_method(method, seed=7, **kwargs):
    """A bit generator of the method that numpy can draw from."""
    if method == "RDRAND":
        return qelrng.BitGenerator(method, **kwargs)
    if method in PROGRESSIONS:
        kwargs = {"key": 3, "stream": 1, "allow_progression": True, **kwargs}
    return qelrng.BitGenerator(method, seed=seed, **kwargs)
