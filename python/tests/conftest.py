"""What the module's tests share: the commands they compare with and the examples' files."""

import os
import subprocess
from pathlib import Path

import pytest

BIN = Path(os.environ.get("TESSELO_BIN", Path(__file__).parents[2] / "build" / "bin"))
EXAMPLES = Path(os.environ.get("TESSELO_EXAMPLES", Path(__file__).parents[2] / "examples"))

# The README's dictionary and pattern.
WORDS = [[5, 18, 21], [3, 11, 16], [3, 16]]
WORD_OPTIONS = ["--word", "5,18,21", "--word", "3,11,16", "--word", "3,16", "--pattern", "2"]


def command(name, *arguments, stdin=None):
    """The standard output of one of the commands, which must succeed."""
    done = subprocess.run(
        [str(BIN / name), *map(str, arguments)], input=stdin, capture_output=True, check=False
    )
    assert done.returncode == 0, done.stderr.decode()
    return done.stdout


@pytest.fixture
def examples():
    return EXAMPLES
