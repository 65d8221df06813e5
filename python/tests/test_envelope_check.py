# envelope() and check() against the built psdbands-envelope and psdbands-check:
# every value of their CSV tables (shortest round-trip numbers, so float() gives
# the very double) equals the module's, and the states, notes, statuses and lines
# on standard error agree.
import csv
import io
import math
import shutil

import numpy as np
import pytest

import psdbands

RUNS = {
    "run1.txt": b"100 1\n105 3\n200 0.25\n",
    "run2.txt": b"100 2\n200 1\n",
    "run3.txt": b"100 4\n200 0.5\n300 1\n",
    "down.txt": b"300 2\n200 3\n105 5\n",
    "stray.txt": b"100 1\n200 2\nx\n",
    "zero.txt": b"100 0\n200 0.5\n",
}


def write_runs(folder, examples, names):
    for name in names:
        if name in RUNS:
            (folder / name).write_bytes(RUNS[name])
        else:
            shutil.copy(examples / name, folder / name)


def table(text):
    return list(csv.DictReader(io.StringIO(text)))


def number(field):
    return math.nan if field == "" else float(field)


def assert_same(module_values, csv_values):
    np.testing.assert_array_equal(np.asarray(module_values, dtype=float), [number(v) for v in csv_values])


# the files given, in order
ENVELOPES = [
    ["run1.txt", "run2.txt", "run3.txt"],
    ["run1.txt", "random_vibration.in", "run3.txt", "down.txt", "zero.txt"],
    ["run2.txt", "stray.txt", "random_vibration.in", "run1.txt"],
]


@pytest.mark.parametrize("names", ENVELOPES, ids=lambda names: ",".join(names))
def test_envelope_matches_the_program(tmp_path, examples, run_program, names):
    write_runs(tmp_path, examples, names)
    done = run_program("PSDBANDS_ENVELOPE_EXE", *names)
    rows = table((tmp_path / "envelope.csv").read_text())
    result = psdbands.envelope([tmp_path / name for name in names])
    for column in ("band", "centre", "lower", "upper", "files", "minimum", "mean", "maximum", "k", "p95_50"):
        assert_same(getattr(result, column), [row[column] for row in rows])
    assert [names[i] for i in result.maximum_index] == [row["maximum_file"] for row in rows]
    assert result.note == [row["note"] for row in rows]
    assert list(result.used) == ["stray" not in name for name in names]
    stderr = done.stderr.decode().replace(str(tmp_path) + "/", "")
    assert [f"psdbands-envelope: {m.replace(str(tmp_path) + '/', '')}" for m in result.messages] == stderr.splitlines()
    # The same spectra as arrays give the same envelope.
    arrays = psdbands.envelope([psdbands.read(tmp_path / name, 1_000_000) for name in names if "stray" not in name])
    np.testing.assert_array_equal(arrays.maximum, result.maximum)
    np.testing.assert_array_equal(arrays.p95_50, result.p95_50)


# the measured file, alarm and abort lines
CHECKS = [
    ("random_vibration.in", 3.0, 6.0),
    ("random_vibration.in", 1.0, 9.5),
    ("run3.txt", 3.0, 6.0),
    ("down.txt", 0.0, 0.0),
    ("stray.txt", 3.0, 6.0),
]


@pytest.mark.parametrize("name, alarm, abort", CHECKS)
def test_check_matches_the_program(tmp_path, examples, run_program, name, alarm, abort):
    write_runs(tmp_path, examples, [name])
    shutil.copy(examples / "example_profile.txt", tmp_path)
    done = run_program("PSDBANDS_CHECK_EXE", "--profile", "example_profile.txt", "--alarm", str(alarm),
                       "--abort", str(abort), name)
    rows = table((tmp_path / name).with_suffix(".check.csv").read_text())
    result = psdbands.check(tmp_path / name, tmp_path / "example_profile.txt", alarm, abort)
    assert len(rows) == 76
    for column in ("band", "centre", "lower", "upper", "points", "measured", "reference", "deviation_db"):
        assert_same(getattr(result, column), [row[column] for row in rows])
    assert result.state == [row["state"] for row in rows]
    assert result.status == done.returncode
    stderr = [line.removeprefix("psdbands-check: ") for line in done.stderr.decode().splitlines()]
    assert [m.replace(str(tmp_path) + "/", "") for m in result.messages] == stderr
    arrays = psdbands.check(psdbands.read(tmp_path / name), tmp_path / "example_profile.txt", alarm, abort)
    np.testing.assert_array_equal(arrays.deviation_db, result.deviation_db)
    assert (arrays.reference_rms, arrays.measured_rms) == (result.reference_rms, result.measured_rms)


# the files given and the options of the profiles
PROFILES = [
    (["run1.txt", "run2.txt", "run3.txt"], {}),
    (["run1.txt", "random_vibration.in", "run3.txt"], {"breakpoints": 12}),
    (["run1.txt", "random_vibration.in", "run3.txt", "zero.txt"],
     {"statistic": "p95_50", "margin_db": 3.0, "breakpoints": 5}),
    (["random_vibration.in", "run2.txt"], {"statistic": "mean", "margin_db": -1.5, "breakpoints": 20}),
]


@pytest.mark.parametrize("names, options", PROFILES, ids=lambda value: str(value))
def test_profiles_match_the_program(tmp_path, examples, run_program, monkeypatch, names, options):
    write_runs(tmp_path, examples, names)
    arguments = ["-o", "env"]
    for option, value in options.items():
        arguments += ["--" + option.removesuffix("_db"), str(value)]
    done = run_program("PSDBANDS_ENVELOPE_EXE", *arguments, *names)
    assert done.returncode == 0, done.stderr
    monkeypatch.chdir(tmp_path)  # the files named as the program names them
    result = psdbands.envelope(names, **options)
    assert result.profile == (tmp_path / "env.profile.txt").read_text()
    written = tmp_path / "env.test-profile.txt"
    assert result.test_profile == (written.read_text() if "breakpoints" in options else None)


# spectra, options, and psdbands-envelope's words
REFUSED = [
    ([([100, 200], [0, 0])], {}, "no band has a level above 0 and finite (the largest band mean): "
                                 "no profile can be made"),
    ([([100], [0.5])], {"breakpoints": 3}, "no test profile of 3 breakpoints: 3 breakpoints need as many "
                                           "band edges from the lowest band with data to the highest; there are 2"),
    ([([100], [0.5])], {"statistic": "p95"}, "statistic must be 'maximum', 'p95_50' or 'mean'; it is 'p95'"),
    ([([100], [0.5])], {"margin_db": 101.0}, "margin_db must lie within 100 dB either way"),
    ([([100], [0.5])], {"margin_db": math.nan}, "margin_db must lie within 100 dB either way"),
    ([([100], [0.5])], {"breakpoints": 21}, "breakpoints must be a whole number from 2 to 20"),
]


@pytest.mark.parametrize("spectra, options, words", REFUSED, ids=lambda value: str(value)[:40])
def test_profiles_refused(spectra, options, words):
    with pytest.raises(ValueError) as raised:
        psdbands.envelope(spectra, **options)
    assert str(raised.value) == words
