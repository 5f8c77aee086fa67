"""The shipped extension modules need nothing at run time beyond the C
library, libm, libpthread and the dynamic loader."""

import importlib
import re
import shutil
import subprocess

import pytest

ALLOWED = re.compile(r"^(libc|libm|libpthread|libdl|ld-linux-x86-64|ld-linux-aarch64)\.so\.\d+$")


@pytest.mark.skipif(shutil.which("readelf") is None, reason="readelf not available")
@pytest.mark.parametrize("module_name", ["_zentak_timemachine", "_zentak_core"])
def test_needed_libraries(module_name):
    try:
        module = importlib.import_module(module_name)
    except ImportError:
        if module_name == "_zentak_core":
            pytest.skip("indicator module not built in this tree")
        raise
    dynamic = subprocess.run(["readelf", "-d", module.__file__], capture_output=True, text=True, check=True).stdout
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
    assert needed, dynamic
    if any(lib.startswith(("libasan.", "libubsan.")) for lib in needed):
        pytest.skip("a sanitizer build links the sanitizer runtimes; the shipped build does not")
    assert [lib for lib in needed if not ALLOWED.match(lib)] == []
