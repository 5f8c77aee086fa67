"""Locates (or builds) the small C++ test drivers under tests/cpp.

CI builds them and points ZENTAK_CPP_TESTS_DIR at them; otherwise the driver
is built here once with CMake into build/cpp-tests of the checkout."""

import os
import pathlib
import shutil
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[1]


def driver_path(name):
    directory = os.environ.get("ZENTAK_CPP_TESTS_DIR")
    if directory:
        return str(pathlib.Path(directory) / name)
    if shutil.which("cmake") is None:
        pytest.skip("cmake is needed to build the C++ test drivers")
    build = ROOT / "build" / "cpp-tests"
    generator = ["-G", "Ninja"] if shutil.which("ninja") else []
    subprocess.run(
        ["cmake", "-S", str(ROOT), "-B", str(build), *generator, "-DZENTAK_CPP_TESTS=ON",
         "-DCMAKE_BUILD_TYPE=Release"],
        check=True, capture_output=True,
    )
    subprocess.run(["cmake", "--build", str(build), "--target", name], check=True, capture_output=True)
    return str(build / "cpp_tests" / name)
