#!/usr/bin/env python3
"""Installs the package with pip as a user would, offline from the source tree, and checks
it: `pip install --no-build-isolation .` into a fresh venv that sees the system's numpy,
`pip show`, the README's Python example run there and compared with the README's text, the
extension linked without the engine's shared libraries, `pip wheel` installed into a second
venv, and `pip uninstall`. Exits non-zero, naming the step, on the first failure."""
import argparse
import os
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "api"))
from readme_examples import examples  # noqa: E402  (the README's examples, parsed once)

OFFLINE = ["--no-build-isolation", "--no-index", "--no-deps"]
DRAW = "import numpy, qelrng; print(qelrng.__file__); print(numpy.random.Generator(" \
       "qelrng.BitGenerator('MT64', seed=1)).integers(0, 100, 3))"


def step(what, command, work, **kwargs):
    done = subprocess.run(command, cwd=work, capture_output=True, text=True, **kwargs)
    if done.returncode != 0:
        raise SystemExit(f"pip_install: {what} failed ({done.returncode}):\n{done.stdout}"
                         f"\n{done.stderr}")
    return done.stdout


def venv(python, where, work):
    step(f"making the venv {where}", [python, "-m", "venv", "--system-site-packages", where],
         work)
    return os.path.join(where, "bin", "python")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--python", default="/usr/bin/python3")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        first = venv(args.python, os.path.join(work, "first"), work)
        step("pip install", [first, "-m", "pip", "install", *OFFLINE, str(ROOT)], work)
        shown = step("pip show", [first, "-m", "pip", "show", "-f", "qelrng"], work)
        if "Name: qelrng" not in shown or os.path.join(work, "first") not in shown:
            raise SystemExit(f"pip_install: pip show does not place qelrng in the venv:\n{shown}")
        for packed in ("qelrng/generator.py", "qelrng/_bit_generator.pyi", "qelrng/py.typed"):
            if packed not in shown:
                raise SystemExit(f"pip_install: the package lacks {packed}:\n{shown}")
        (code, expected), = [(c, o) for language, c, o in examples(ROOT / "README.md")
                             if language == "python"]
        printed = step("the README's Python example", [first, "-c", code], work)
        if printed != expected:
            raise SystemExit(f"pip_install: the README's example printed\n{printed}"
                             f"instead of\n{expected}")
        module = next(Path(work, "first").rglob("_bit_generator*.so"))
        linked = step("ldd", ["ldd", str(module)], work)
        if "qelrng" in linked:
            raise SystemExit(f"pip_install: the extension needs a qelrng library:\n{linked}")

        wheels = os.path.join(work, "wheels")
        step("pip wheel", [first, "-m", "pip", "wheel", *OFFLINE, "-w", wheels, str(ROOT)],
             work)
        wheel, = Path(wheels).glob("qelrng-*.whl")
        second = venv(args.python, os.path.join(work, "second"), work)
        step("pip install of the wheel", [second, "-m", "pip", "install", *OFFLINE, str(wheel)],
             work)
        drawn = step("a draw from the wheel's package", [second, "-c", DRAW], work)
        if not drawn.startswith(os.path.join(work, "second")):
            raise SystemExit(f"pip_install: the wheel's package is not the one imported:\n{drawn}")

        step("pip uninstall", [first, "-m", "pip", "uninstall", "-y", "qelrng"], work)
        gone = subprocess.run([first, "-c", "import qelrng"], cwd=work, capture_output=True)
        if gone.returncode == 0:
            raise SystemExit("pip_install: qelrng still imports after pip uninstall")
    print("pip_install: install, show, the README's example, wheel and uninstall: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
