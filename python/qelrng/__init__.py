"""qelrng: the nineteen generator methods as numpy bit generators, and numpy's Generator
with its most used distributions drawn by the engine's variate fills.

    >>> import numpy, qelrng
    >>> rng = numpy.random.Generator(qelrng.BitGenerator("MT64", seed=1))
    >>> rng.normal(size=3)  # any numpy distribution over MT64
    >>> fast = qelrng.default_rng(1)  # a qelrng.Generator over FRY4X64
    >>> fast.standard_normal(10**7)  # the engine's normal fill

BitGenerator(method, seed=None, key=0, stream=0) opens a method by name or alias;
Generator(bit_generator) and default_rng(seed, method) draw from it. docs/python.md lists
every class, function and parameter.
"""
from qelrng._bit_generator import BitGenerator, methods, slots
from qelrng.generator import Generator, default_rng

__all__ = ["BitGenerator", "Generator", "default_rng", "methods", "slots"]
