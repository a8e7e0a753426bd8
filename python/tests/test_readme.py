"""The README's Python session, pasted line by line into the interactive interpreter in a
folder of its own, runs and shows what the README says it shows."""

import os
import re
import subprocess
import sys
from pathlib import Path

import tesselo

README = Path(__file__).parents[2] / "README.md"


def from_python_section():
    text = README.read_text(encoding="utf-8")
    return text[text.index("\n## From Python\n"):text.index("\n## Signals whose word no one knows")]


def test_the_readme_session_runs_pasted_into_python_from_any_folder(tmp_path):
    section = from_python_section()
    blocks = re.findall(r"```python\n(.*?)```", section, re.S)
    package = Path(tesselo.__file__).parents[1]
    done = subprocess.run([sys.executable, "-i", "-q"], input="".join(blocks), text=True,
                          capture_output=True, cwd=tmp_path, check=False,
                          env={**os.environ, "PYTHONPATH": str(package)})
    assert "Error" not in done.stderr, done.stderr
    shown = done.stdout.splitlines()
    # What an expression's comment says it shows: its value's first line (before any ":").
    said = [comment.split(":")[0] for comment in
            re.findall(r"^found\.\w+ +# (.*)$", section, re.M)]
    assert [line for line in said if line not in shown] == []
    # The study's table as the README prints it.
    table = re.search(r"```python\nstudy = .*?```\n```\n(.*?)```", section, re.S).group(1)
    assert table.splitlines() == shown[-len(table.splitlines()):]
    assert (tmp_path / "recognition.png").read_bytes().startswith(b"\x89PNG")


def test_the_readme_segmentation_runs_pasted_into_python_from_any_folder(tmp_path):
    text = README.read_text(encoding="utf-8")
    section = text[text.index("\n## Signals whose word no one knows\n"):text.index("\n## Layout")]
    block = re.search(r"```python\n(.*?)```", section, re.S).group(1)
    package = Path(tesselo.__file__).parents[1]
    done = subprocess.run([sys.executable, "-i", "-q"], input=block, text=True,
                          capture_output=True, cwd=tmp_path, check=False,
                          env={**os.environ, "PYTHONPATH": str(package)})
    assert "Error" not in done.stderr, done.stderr
    shown = done.stdout.splitlines()
    said = re.findall(r"^(?:found|list)\S* +# (.*?)(?::| +every|$)", block, re.M)
    assert [line for line in said if line not in shown] == []
    assert "True" in shown
    assert (tmp_path / "segmentation.png").read_bytes().startswith(b"\x89PNG")
