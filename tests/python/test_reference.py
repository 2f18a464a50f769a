"""The package's reference is whole: every public class, function, method and property
that qelrng defines has a docstring that help() shows, is declared in the type stubs and is
named in docs/python.md."""
import ast
import re
import inspect
import pydoc
from pathlib import Path

import pytest

import qelrng

ROOT = Path(__file__).resolve().parents[2]
REFERENCE = (ROOT / "docs" / "python.md").read_text()
STUBS = {path.stem: ast.parse(path.read_text())
         for path in (ROOT / "python" / "qelrng").glob("*.pyi")}


def own_members(cls):
    """The public members cls defines or redefines, beside what numpy's base class has."""
    return sorted(name for name, member in vars(cls).items()
                  if not name.startswith("_") and (callable(member) or isinstance(
                      member, property) or type(member).__name__ == "getset_descriptor"))


def stub_names(module):
    names = set()
    for node in ast.walk(STUBS[module]):
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names.add(node.name)
    return names


CLASSES = [(qelrng.BitGenerator, "_bit_generator"), (qelrng.Generator, "generator")]


@pytest.mark.parametrize("cls,module", CLASSES, ids=["BitGenerator", "Generator"])
def test_every_member_is_documented_stubbed_and_referenced(cls, module):
    shown = pydoc.render_doc(cls)
    assert "Parameters" in shown
    for name in own_members(cls):
        doc = inspect.getdoc(getattr(cls, name))
        assert doc and len(doc) > 20, f"{cls.__name__}.{name} has no docstring"
        assert name in stub_names(module), f"{cls.__name__}.{name} is not in the stubs"
        assert f"`{name}" in REFERENCE, f"docs/python.md does not name {cls.__name__}.{name}"


def parameters(item):
    """The parameter names of the signature that opens the docstring."""
    opening = inspect.getdoc(item).splitlines()[0]
    inside = opening[opening.index("(") + 1:opening.rindex(")")]
    return [part.split("=")[0].strip(" *") for part in inside.split(",") if part.strip(" *")]


def test_every_function_and_parameter_is_referenced():
    callables = [getattr(qelrng, name) for name in qelrng.__all__]
    for cls, _ in CLASSES:
        callables += [getattr(cls, name) for name in own_members(cls)
                      if callable(getattr(cls, name))]
    for name in qelrng.__all__:
        assert f"qelrng.{name}" in REFERENCE, name
    assert {"methods", "slots", "default_rng"} <= stub_names("_bit_generator") | \
        stub_names("generator")
    for item in callables:
        for parameter in parameters(item):
            assert re.search(rf"\b{parameter}\b", REFERENCE), (item, parameter)
