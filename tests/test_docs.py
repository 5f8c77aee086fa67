"""The documentation under docs/: its Python examples print what they say, its example log lines
load, and its links (and the README's) stay inside the repository."""

import json
import re
import subprocess
import sys
from pathlib import Path

import pytest

from _zentak_timemachine import TimeMachine

ROOT = Path(__file__).resolve().parents[1]
DOCS = sorted((ROOT / "docs").glob("*.md"))
# The indicator catalogue is generated from the registry (and checked against it by the tool's
# tests); its code block shows the calling shapes, not a program.
EXAMPLES = [page for page in DOCS if page.name != "indicators.md"]


def blocks(language):
    """(id, text) of every fenced block of the language in the docs with examples."""
    found = []
    for page in EXAMPLES:
        for k, text in enumerate(re.findall(r"```" + language + r"\n(.*?)```", page.read_text(encoding="utf-8"), re.S)):
            found.append(pytest.param(text, id=f"{page.stem}-{k}"))
    return found


def expected_output(code):
    """What a block says it prints: the comments on its print lines, or, when the block ends in
    a run of comment lines, those lines."""
    lines = code.rstrip("\n").splitlines()
    trailing = []
    while lines and lines[-1].startswith("# "):
        trailing.insert(0, lines.pop()[2:])
    if trailing:
        return trailing
    return [line.split("  # ")[-1] for line in lines if line.lstrip().startswith("print(")]


@pytest.mark.parametrize("code", blocks("python"))
def test_python_examples_print_what_they_say(code):
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, cwd=ROOT)
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines() == expected_output(code)


@pytest.mark.parametrize("lines", blocks("jsonl"))
def test_example_log_lines_load(lines):
    records = [line for line in lines.splitlines() if line.strip()]
    answer = json.loads(TimeMachine("{}").load(lines))
    assert answer["loaded"] == len(records)


def test_links_stay_inside_the_repository():
    for page in [ROOT / "README.md", *DOCS]:
        for target in re.findall(r"\]\(([^)#]+)", page.read_text(encoding="utf-8")):
            assert not re.match(r"[a-z]+:", target), (page.name, target)
            path = (page.parent / target).resolve()
            assert path.is_relative_to(ROOT) and path.exists(), (page.name, target)
