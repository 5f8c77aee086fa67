"""The JSON reader against the JSONTestSuite corpus, read as a command.

Choices for the implementation-defined (i_) files, none of which may crash:
- numbers: huge exponents that overflow a double are refused ("number out of
  range"); those that underflow read as zero; integers beyond 64 bits read as
  doubles.
- strings: escaped lone surrogates are refused ("lone leading surrogate in hex
  escape", "unexpected end of hex escape"); invalid UTF-8 inside a string is
  refused ("invalid unicode code point"). A Python str cannot carry invalid
  UTF-8, so through the module those files fail to encode before reaching the
  reader; the raw bytes of every file go to the reader through a small C++
  driver as well.
- structure: 500 nested arrays exceed the nesting limit of 128 and are refused;
  a UTF-8 byte order mark is not JSON and is refused.
"""

import os
import pathlib
import subprocess

import pytest

from _zentak_timemachine import TimeMachine
from cpp_drivers import driver_path

CORPUS = pathlib.Path(__file__).resolve().parents[2] / "shared" / "testdata" / "json-test-suite"
FILES = sorted(CORPUS.glob("*.json")) if CORPUS.is_dir() else []

# CI lays the shared test data beside the checkout; elsewhere it may be absent.
pytestmark = pytest.mark.skipif(
    not FILES and not os.environ.get("CI"), reason="JSON test corpus not present beside the checkout"
)


def test_corpus_present():
    assert FILES or not os.environ.get("CI")


def run_command(text):
    try:
        return "ok", TimeMachine("{}").command(text)
    except RuntimeError as error:
        return "error", str(error)
    except UnicodeEncodeError:
        return "unencodable", None


def as_text(path):
    return path.read_bytes().decode("utf-8", errors="surrogateescape")


@pytest.mark.parametrize("path", [p for p in FILES if p.name.startswith("y_")], ids=lambda p: p.name)
def test_accepted(path):
    outcome, text = run_command(as_text(path))
    # Accepted as JSON; as a command it is not an object with a string "cmd".
    assert (outcome, text) == ("error", 'bad spec: missing "cmd"')


@pytest.mark.parametrize("path", [p for p in FILES if p.name.startswith("n_")], ids=lambda p: p.name)
def test_refused(path):
    outcome, text = run_command(as_text(path))
    assert outcome == "unencodable" or (outcome == "error" and text.startswith("parse: ")), text


@pytest.mark.parametrize("path", [p for p in FILES if p.name.startswith("i_")], ids=lambda p: p.name)
def test_implementation_defined(path):
    outcome, text = run_command(as_text(path))
    assert outcome == "unencodable" or (outcome == "error" and text.startswith(("parse: ", "bad spec: ")))


@pytest.mark.skipif(not FILES, reason="JSON test corpus not present beside the checkout")
def test_raw_bytes_through_the_reader():
    outcome = subprocess.run([driver_path("json_driver"), *map(str, FILES)], check=True, capture_output=True).stdout
    results = dict(zip((p.name for p in FILES), outcome.decode("utf-8", "replace").splitlines()))
    assert len(results) == len(FILES)
    wrong = {name: text for name, text in results.items()
             if (name.startswith("y_") and text != "ok") or (name.startswith("n_") and text == "ok")}
    assert wrong == {}
    # Invalid UTF-8 in strings is refused with its own message.
    assert results["i_string_invalid_utf-8.json"].startswith("invalid unicode code point at line 1 column ")
