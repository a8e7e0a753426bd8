"""The same bad value given to a command and to the module is refused by the same rule, worded
in each face's own names: the command's whole standard error and exit status against the Python
exception's type and text."""

import subprocess
from collections import namedtuple

import numpy as np
import pytest

import tesselo
from conftest import BIN, EXAMPLES, WORDS

# A 20000-sample observation of zeros: the command reads it from a file written per test.
ZEROS = "<20000 zeros>"
ZEROS_ARRAY = np.zeros(20000, dtype=np.int32)

SIGNAL = str(EXAMPLES / "pulses" / "signal.csv")
SHAPES = str(EXAMPLES / "pulses" / "shapes.csv")
PULSE_WORDS = str(EXAMPLES / "pulses" / "words.txt")
TRACE = str(EXAMPLES / "trace.csv")
TRACE_WORDS = str(EXAMPLES / "words.txt")

THREE_WORDS = ["--word", "5,18,21", "--word", "3,11,16", "--word", "3,16"]
NO_PATTERN = "Не выбран образец, /n для выбора нажмите правую кнопку мыши на выбранном слове."
BAD_BOUNDS = "Параметры некорректны: значение TMin недопустимо"
USAGE = "Run with --help for more information."

Case = namedtuple("Case", "rule command options status stderr call error message")


def lines(*texts):
    return "".join(text + "\n" for text in texts)


def recognition_case(rule, options, stderr, call, error, message, status=2):
    return Case(rule, "tesselo-recognize", options, status,
                lines(*("tesselo-recognize: " + line for line in stderr)), call, error, message)


CASES = [
    # Experiments and studies.
    Case("noise level below 0",
         "tesselo-experiment", [*THREE_WORDS, "--pattern", "2", "--noise", "0,-5", "--trials", "2"],
         2, lines('--noise "0,-5": level -5 is outside 0..2147483647'),
         lambda: tesselo.study(WORDS, 2, noise=[0, -5], trials=2),
         ValueError, "noise=[0, -5]: level -5 is outside 0..2147483647"),
    Case("letter beyond 21",
         "tesselo-experiment", ["--word", "5,18,21", "--word", "3,22", "--pattern", "1"],
         2, lines('--word "3,22": letter 22 is outside 1..21'),
         lambda: tesselo.experiment([[5, 18, 21], [3, 22]], 1),
         ValueError, "words[1]: letter 22 is outside 1..21"),
    Case("word longer than 99 letters",
         "tesselo-experiment", ["--word", ",".join(["1"] * 100)],
         2, lines("--word: a word of 100 letters; a word has at most 99"),
         lambda: tesselo.experiment([[1] * 100]),
         ValueError, "words[0]: a word of 100 letters; a word has at most 99"),
    Case("count neither known nor unknown",
         "tesselo-experiment", ["--word", "3,11", "--count", "maybe"],
         2, lines('--count "maybe": "maybe" is neither known nor unknown'),
         lambda: tesselo.experiment([[3, 11]], count="maybe"),
         ValueError, "count='maybe': \"maybe\" is neither known nor unknown"),
    Case("count mode given twice",
         "tesselo-experiment", ["--word", "3,11", "--count", "known,known", "--trials", "2"],
         2, lines('--count "known,known": known is given twice'),
         lambda: tesselo.study([[3, 11]], count=("known", "known"), trials=2),
         ValueError, "count=('known', 'known'): known is given twice"),
    Case("custom of two numbers",
         "tesselo-experiment", ["--word", "3,11", "--custom", "100,300"],
         2, lines('--custom "100,300": expected five whole numbers A+,B-,B,T_min,T_max'),
         lambda: tesselo.experiment([[3, 11]], custom=(100, 300)),
         ValueError, "custom=(100, 300): expected five whole numbers A+,B-,B,T_min,T_max"),
    Case("custom bounds the parameters dialog refuses",
         "tesselo-experiment", ["--word", "3,11", "--custom", "100,300,400,20,130"],
         2, lines(BAD_BOUNDS, "--custom: T_min = 20 must be greater than the fragment length "
                  "q = 20 and at most B = 400"),
         lambda: tesselo.experiment([[3, 11]], custom=(100, 300, 400, 20, 130)),
         ValueError, "custom: T_min = 20 must be greater than the fragment length q = 20 and at "
         "most B = 400"),
    Case("shard number equal to the shards",
         "tesselo-experiment", ["--word", "3,11", "--trials", "4", "--shard", "2/2"],
         2, lines('--shard "2/2": the shard number must be in 0..1'),
         lambda: tesselo.study([[3, 11]], trials=4, shard=(2, 2)),
         ValueError, "shard=(2, 2): the shard number must be in 0..1"),
    Case("more shards than trials",
         "tesselo-experiment",
         ["--word", "3,11", "--trials", "4", "--noise", "0,10", "--shard", "0/99"],
         2, lines('--shard "0/99": the number of shards K must be at most the study\'s 8 trials '
                  "(--trials times the --noise levels)"),
         lambda: tesselo.study([[3, 11]], trials=4, noise=[0, 10], shard=(0, 99)),
         ValueError, "shard=(0, 99): the number of shards K must be at most the study's 8 trials "
         "(trials= times the noise= levels)"),
    Case("memory limit not a size",
         "tesselo-experiment", ["--word", "3,11", "--memory-limit", "12Q"],
         2, lines('--memory-limit "12Q": expected a size such as 512M or 8G (bytes, or K, M, G, '
                  "T: powers of 1024)"),
         lambda: tesselo.experiment([[3, 11]], memory_limit="12Q"),
         ValueError, "memory_limit='12Q': expected a size such as 512M or 8G (bytes, or K, M, G, "
         "T: powers of 1024)"),
    Case("no trials",
         "tesselo-experiment", ["--word", "3,11", "--trials", "0"],
         2, lines("--trials: Value 0 not in range 1 to 2147483647", USAGE),
         lambda: tesselo.study([[3, 11]], trials=0),
         ValueError, "trials=0: give 1..2147483647"),
    Case("no threads in a study",
         "tesselo-experiment", ["--word", "3,11", "--trials", "2", "--jobs", "0"],
         2, lines("--jobs: Value 0 not in range 1 to 1024", USAGE),
         lambda: tesselo.study([[3, 11]], trials=2, threads=0),
         ValueError, "threads=0: give 1..1024"),
    Case("preset not standard",
         "tesselo-experiment", ["--word", "3,11", "--params", "300"],
         2, lines("--params: 300 not in {200,600,1200}", USAGE),
         lambda: tesselo.experiment([[3, 11]], params=300),
         ValueError, "params=300: a standard preset is 200, 600 or 1200"),
    Case("no pattern among several words",
         "tesselo-experiment", ["--word", "5,18,21", "--word", "3,11,16", "--seed", "1"],
         3, lines(NO_PATTERN, "no pattern among 2 words: give --pattern N (the word's number), "
                  "or give exactly one --word"),
         lambda: tesselo.experiment([[5, 18, 21], [3, 11, 16]], seed=1),
         tesselo.RefusedError, "no pattern among 2 words: give pattern=N (the word's number), "
         "or give exactly one word in words="),
    Case("pattern naming no word",
         "tesselo-experiment", [*THREE_WORDS, "--pattern", "7", "--seed", "1"],
         3, lines(NO_PATTERN, "--pattern 7 names no word of the 3: give --pattern N (the word's "
                  "number), or give exactly one --word"),
         lambda: tesselo.experiment(WORDS, 7, seed=1),
         tesselo.RefusedError, "pattern=7 names no word of the 3: give pattern=N (the word's "
         "number), or give exactly one word in words="),
    Case("every word too long for the series",
         "tesselo-experiment", ["--word", "1,2,3,4,5,6", "--seed", "1"],
         3, lines("Слишком длинные слова в словаре!!!", "every word is longer than the greatest "
                  "number of fragments of the chosen parameters, M_max = 5 (N = 200, T_min = 40); "
                  "the shortest, word 1, has 6 letters: give words of at most 5 letters, or a "
                  "longer series (--params 600 or 1200, or --custom with a greater B or a smaller "
                  "T_min)"),
         lambda: tesselo.experiment([[1, 2, 3, 4, 5, 6]], seed=1),
         tesselo.RefusedError, "every word is longer than the greatest number of fragments of "
         "the chosen parameters, M_max = 5 (N = 200, T_min = 40); the shortest, word 1, has 6 "
         "letters: give words of at most 5 letters, or a longer series (params=600 or 1200, or "
         "custom= with a greater B or a smaller T_min)"),
    Case("experiment short of memory",
         "tesselo-experiment",
         [*THREE_WORDS, "--pattern", "2", "--seed", "1", "--params", "1200",
          "--memory-limit", "1K"],
         3, lines("Недостаточно памяти для проведения эксперимента.", "the tables need 19572 "
                  "bytes (19.1 KiB), more than the limit of 1024 bytes (1.0 KiB) (--memory-limit): "
                  "give a larger --memory-limit if the machine has it, or use fewer or shorter "
                  "words, or a shorter series"),
         lambda: tesselo.experiment(WORDS, 2, seed=1, params=1200, memory_limit="1K"),
         tesselo.MemoryLimitError, "the tables need 19572 bytes (19.1 KiB), more than the limit "
         "of 1024 bytes (1.0 KiB) (memory_limit=): give a larger memory_limit= if the machine has "
         "it, or use fewer or shorter words, or a shorter series"),
    # Recognitions of one's own signal.
    recognition_case(
        "scale not above 0",
        ["--observation", TRACE, "--dictionary", TRACE_WORDS, "--scale", "0"],
        ["--scale 0: the scale must be a number greater than 0"],
        lambda: tesselo.recognize(TRACE, TRACE_WORDS, scale=0),
        ValueError, "scale=0: the scale must be a number greater than 0"),
    recognition_case(
        "alphabet without its distances",
        ["--observation", SIGNAL, "--dictionary", PULSE_WORDS, "--alphabet", SHAPES,
         "--scale", "1000"],
        ["--alphabet: give the distances between fragment starts, --tmin and --tmax, for these "
         "letters (the program's 40 and 135 suit its own letters of 20 samples)"],
        lambda: tesselo.recognize(SIGNAL, PULSE_WORDS, alphabet=SHAPES, scale=1000),
        ValueError, "alphabet: give the distances between fragment starts, tmin= and tmax=, for "
        "these letters (the program's 40 and 135 suit its own letters of 20 samples)"),
    recognition_case(
        "letter beyond the program's alphabet",
        ["--observation", TRACE, "--word", "3,11", "--word", "3,22"],
        ['--word "3,22": letter 22 is outside 1..21'],
        lambda: tesselo.recognize(TRACE, [[3, 11], [3, 22]]),
        ValueError, "words[1]: letter 22 is outside 1..21"),
    recognition_case(
        "letter beyond one's own alphabet",
        ["--observation", SIGNAL, "--word", "1,5", "--alphabet", SHAPES, "--scale", "1000",
         "--tmin", "13", "--tmax", "40"],
        ['--word "1,5": letter 5 is outside 1..4'],
        lambda: tesselo.recognize(SIGNAL, [[1, 5]], alphabet=SHAPES, scale=1000, tmin=13,
                                  tmax=40),
        ValueError, "words[0]: letter 5 is outside 1..4"),
    recognition_case(
        "fractional samples without a scale",
        ["--observation", SIGNAL, "--dictionary", TRACE_WORDS],
        [f"{SIGNAL}:2:1: -0.343 has a fractional part: give --scale S to multiply every sample "
         "by S and round it to a whole number (e.g. --scale 1000)"],
        lambda: tesselo.recognize(SIGNAL, TRACE_WORDS),
        ValueError, f"{SIGNAL}:2:1: -0.343 has a fractional part: give scale=S to multiply every "
        "sample by S and round it to a whole number (e.g. scale=1000)"),
    recognition_case(
        "bounds refused",
        ["--observation", TRACE, "--dictionary", TRACE_WORDS, "--tmin", "4"],
        ["the bounds are refused: T_min = 4 must be greater than the fragment length q = 20 and "
         "at most B = 580"],
        lambda: tesselo.recognize(TRACE, TRACE_WORDS, tmin=4),
        ValueError, "the bounds are refused: T_min = 4 must be greater than the fragment length "
        "q = 20 and at most B = 580"),
    recognition_case(
        "known count that no placement fits",
        ["--observation", ZEROS, "--word", "3,11", "--count", "known", "--fragments", "999"],
        ["no placement of 999 fragments fits the bounds; the counts that fit are 148..500"],
        lambda: tesselo.recognize(ZEROS_ARRAY, [[3, 11]], fragments=999),
        ValueError, "no placement of 999 fragments fits the bounds; the counts that fit are "
        "148..500"),
    recognition_case(
        "recognition short of memory",
        ["--observation", ZEROS, "--word", "3,11", "--memory-limit", "64K"],
        ["not enough memory: the estimation's tables need 319696 bytes (312.2 KiB), more than "
         "the limit of 65536 bytes (64.0 KiB) (--memory-limit); what reduces it: fewer fragments "
         "(--fragments), narrower bounds (--tmin, --tmax, --first-start-max, --last-start-min), "
         "fewer or shorter words, fewer --jobs, a shorter observation; or a larger "
         "--memory-limit if the machine has it"],
        lambda: tesselo.recognize(ZEROS_ARRAY, [[3, 11]], memory_limit="64K"),
        tesselo.MemoryLimitError, "not enough memory: the estimation's tables need 319696 bytes "
        "(312.2 KiB), more than the limit of 65536 bytes (64.0 KiB) (memory_limit=); what reduces "
        "it: fewer fragments (fragments=), narrower bounds (tmin=, tmax=, first_start_max=, "
        "last_start_min=), fewer or shorter words, fewer threads=, a shorter observation; or a "
        "larger memory_limit= if the machine has it", status=3),
]


@pytest.mark.parametrize("case", CASES, ids=[case.rule.replace(" ", "-") for case in CASES])
def test_a_rule_refuses_alike_in_both_faces(case, tmp_path):
    zeros = tmp_path / "zeros.txt"
    if ZEROS in case.options:
        zeros.write_text("0\n" * len(ZEROS_ARRAY))
    options = [str(zeros) if option == ZEROS else option for option in case.options]
    done = subprocess.run([str(BIN / case.command), *options], stdin=subprocess.DEVNULL,
                          capture_output=True, check=False)
    assert (done.returncode, done.stdout) == (case.status, b"")
    assert done.stderr.decode() == case.stderr

    with pytest.raises(Exception) as raised:
        case.call()
    assert type(raised.value) is case.error
    message = str(raised.value)
    assert message == case.message
    assert "/n" not in message and "--" not in message
    if case.status == 3 and case.command == "tesselo-experiment":
        # The program's own message is the command's first line, apart from the advice.
        assert raised.value.program_message == case.stderr.splitlines()[0]
        assert raised.value.program_message not in message
