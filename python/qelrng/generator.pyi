from collections.abc import MutableSequence, Sequence
from typing import Any, Literal, overload

import numpy as np
from numpy.random.bit_generator import ISeedSequence

from qelrng._bit_generator import BitGenerator

DEFAULT_METHOD: str
_Size = None | int | tuple[int, ...]
_Floats = float | Sequence[float] | np.ndarray[Any, Any]
_Ints = int | Sequence[int] | np.ndarray[Any, Any]

class Generator(np.random.Generator):
    def __init__(self, bit_generator: BitGenerator, *, threads: int = ...) -> None: ...
    @property
    def bit_generator(self) -> BitGenerator: ...
    @property
    def threads(self) -> int: ...
    @overload
    def random(self, size: None = ..., dtype: Any = ..., out: None = ...) -> float: ...
    @overload
    def random(self, size: _Size = ..., dtype: Any = ...,
               out: None | np.ndarray[Any, Any] = ...) -> np.ndarray[Any, Any]: ...
    @overload
    def standard_normal(self, size: None = ..., dtype: Any = ..., out: None = ...) -> float: ...
    @overload
    def standard_normal(self, size: _Size = ..., dtype: Any = ...,
                        out: None | np.ndarray[Any, Any] = ...) -> np.ndarray[Any, Any]: ...
    def normal(self, loc: _Floats = ..., scale: _Floats = ...,
               size: _Size = ...) -> Any: ...
    def standard_exponential(self, size: _Size = ..., dtype: Any = ...,
                             method: Literal["zig", "inv"] = ...,
                             out: None | np.ndarray[Any, Any] = ...) -> Any: ...
    def exponential(self, scale: _Floats = ..., size: _Size = ...) -> Any: ...
    def integers(self, low: _Ints, high: None | _Ints = ..., size: _Size = ...,
                 dtype: Any = ..., endpoint: bool = ...) -> Any: ...
    def shuffle(self, x: np.ndarray[Any, Any] | MutableSequence[Any], axis: int = ...) -> None: ...
    def permutation(self, x: int | Any, axis: int = ...) -> np.ndarray[Any, Any]: ...

def default_rng(
    seed: None | int | Sequence[int] | ISeedSequence | BitGenerator | Generator = ...,
    method: str = ...,
    *,
    key: int = ...,
    stream: int = ...,
    threads: int = ...,
) -> Generator: ...
