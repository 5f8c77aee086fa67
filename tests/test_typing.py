"""The type stubs and the package's annotations against mypy --strict and pyright (strict) on
the Python versions the package supports: every call in typing/uses.py, made with numpy and
pandas inputs, must be accepted, and the calls marked there as wrong must be refused."""

import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[1]
USES = ROOT / "tests" / "typing" / "uses.py"
VERSIONS = ["3.10", "3.11", "3.12"]


def checker(name):
    """The checker's command, or a skip (a failure in CI, which installs both)."""
    found = shutil.which(name)
    if found is None:
        if os.environ.get("CI"):
            pytest.fail(f"{name} is not installed")
        pytest.skip(f"{name} is not installed")
    return found


@pytest.fixture(scope="module")
def stubs(tmp_path_factory):
    """The modules' stubs as they are installed, on a path of their own."""
    folder = tmp_path_factory.mktemp("stubs")
    for stub in ("_zentak_core.pyi", "_zentak_timemachine.pyi"):
        shutil.copy(ROOT / "src" / "python" / stub, folder / stub)
    pytest.importorskip("pandas")
    return folder


def run(command, **kwargs):
    done = subprocess.run(command, capture_output=True, text=True, timeout=600, **kwargs)
    assert done.returncode == 0, done.stdout + done.stderr


@pytest.mark.parametrize("version", VERSIONS)
def test_mypy_strict(stubs, version, tmp_path):
    mypy = checker("mypy")
    env = dict(os.environ, MYPYPATH=f"{stubs}{os.pathsep}{ROOT / 'python'}")
    run([mypy, "--strict", "--python-version", version, "--cache-dir", str(stubs / ".mypy_cache"), str(USES)],
        env=env)


@pytest.mark.parametrize("version", VERSIONS)
def test_pyright_strict(stubs, version, tmp_path):
    pyright = checker("pyright")
    config = tmp_path / "pyrightconfig.json"
    config.write_text(json.dumps({
        "extraPaths": [str(stubs), str(ROOT / "python")], "typeCheckingMode": "strict",
        "reportMissingModuleSource": False, "reportUnnecessaryTypeIgnoreComment": True,
        "pythonPlatform": "Linux"}))
    run([pyright, "-p", str(config), "--pythonversion", version, str(USES)])
