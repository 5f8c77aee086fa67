"""The JSON reader against the JSONTestSuite corpus, read as a command.

Choices for the implementation-defined (i_) files, none of which may crash:
- numbers: huge exponents that overflow a double are refused ("number out of
  range"); those that underflow read as zero; integers beyond 64 bits read as
  doubles.
- strings: escaped lone surrogates are refused ("lone leading surrogate in hex
  escape", "unexpected end of hex escape"); a Python str cannot carry invalid
  UTF-8, so those files are decoded with surrogateescape and then fail to
  encode before reaching the reader.
- structure: 500 nested arrays exceed the nesting limit of 128 and are refused;
  a UTF-8 byte order mark is not JSON and is refused.
"""

import os
import pathlib

import pytest

from _zentak_timemachine import TimeMachine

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
