"""The pip build of the Python package: CMake builds the extension (python/CMakeLists.txt,
the one place that says how), linked against the static engine library, for the
interpreter that runs this; setuptools packs it beside the package's modules and stubs."""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent
# The version is the CMake project's.
VERSION = re.search(r"project\(qelrng VERSION ([0-9.]+)",
                    (ROOT / "CMakeLists.txt").read_text()).group(1)
MOST_JOBS = 8


class CMakeExtension(build_ext):
    """Builds the extension's CMake target and copies the module where setuptools packs it."""

    def build_extension(self, ext):
        build = Path(self.build_temp).resolve() / "cmake"
        configure = ["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                     "-DQELRNG_BUILD_TESTS=OFF", "-DQELRNG_BUILD_BENCH=OFF",
                     "-DQELRNG_BUILD_PYTHON=ON", f"-DQELRNG_PYTHON={sys.executable}"]
        if shutil.which("ninja") and not (build / "CMakeCache.txt").exists():
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        jobs = str(min(MOST_JOBS, os.cpu_count() or 1))
        subprocess.run(["cmake", "--build", str(build), "--target", "qelrng_python",
                        "--parallel", jobs], check=True)
        module = Path(self.get_ext_filename(ext.name)).name
        built = build / "python" / "qelrng" / module
        if not built.exists():
            raise RuntimeError(f"CMake built no {built}: numpy or Cython is missing for"
                               f" {sys.executable}")
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=VERSION,
    packages=["qelrng"],
    package_dir={"": "python"},
    package_data={"qelrng": ["*.pyi", "py.typed"]},
    ext_modules=[Extension("qelrng._bit_generator", sources=[])],
    cmdclass={"build_ext": CMakeExtension},
    zip_safe=False,
)
