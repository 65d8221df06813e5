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
    "stray.txt": b"100 1\n200 2\nx\n300 3\n",  # data after the stray line: a stop, not a footer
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
    lines = table((tmp_path / name).with_suffix(".check-lines.csv").read_text())
    result = psdbands.check(tmp_path / name, tmp_path / "example_profile.txt", alarm, abort)
    assert len(rows) == 76
    for column in ("band", "centre", "lower", "upper", "points", "measured", "reference", "deviation_db",
                   "covered_lower", "covered_upper"):
        assert_same(getattr(result, column), [row[column] for row in rows])
    assert result.state == [row["state"] for row in rows]
    for column in ("point", "frequency", "bandwidth", "measured", "reference", "deviation_db"):
        assert_same(getattr(result.lines, column), [row[column] for row in lines])
    assert result.lines.state == [row["state"] for row in lines]
    assert result.status == done.returncode
    assert done.stdout.decode() == f"{name}: {result.summary}\n"
    stderr = [line.removeprefix("psdbands-check: ") for line in done.stderr.decode().splitlines()]
    assert [m.replace(str(tmp_path) + "/", "") for m in result.messages] == stderr
    arrays = psdbands.check(psdbands.read(tmp_path / name), tmp_path / "example_profile.txt", alarm, abort)
    np.testing.assert_array_equal(arrays.deviation_db, result.deviation_db)
    assert (arrays.reference_rms, arrays.measured_rms) == (result.reference_rms, result.measured_rms)


PUBLISHED = "20 0.026\n50 +6dB/oct\n800 0.16\n2000 -6dB/oct\n"
PUBLISHED_BREAKPOINTS = ([20, 50, 800, 2000], [0.026, 0.026 * 2.5 ** (0.6 / math.log10(2)), 0.16,
                                               0.16 * 2.5 ** (-0.6 / math.log10(2))])


def on_the_profile(excess_db=0.0, excess=(0.0, 0.0)):
    """Points at 0.5 Hz from 10 to 2100 Hz on the published profile, part raised."""
    f = np.arange(10, 2100.25, 0.5)
    n = 0.6 / math.log10(2)
    at_50 = 0.026 * 2.5 ** n
    level = np.where(f <= 50, 0.026 * (f / 20) ** n,
                     np.where(f <= 800, at_50 * (f / 50) ** (math.log(0.16 / at_50) / math.log(16)), 0.16 * (f / 800) ** -n))
    level = np.where((f >= excess[0]) & (f <= excess[1]), level * 10 ** (excess_db / 10), level)
    return f, level


# the profile's tolerance lines, the options given, and the status
VERDICTS = [
    ("", {}, 0),
    ("tolerance alarm 2/1.5 abort 6\n", {}, 0),
    ("rms 1 dB\n", {}, 0),
    ("", {"alarm_db": (2, 1.5)}, 0),
    ("", {"alarm_db": "2/1.5", "rms_tolerance_db": "10%"}, 0),
]


@pytest.mark.parametrize("tolerance, options, status", VERDICTS)
def test_check_takes_a_profile_as_a_file_text_or_arrays(tmp_path, run_program, tolerance, options, status):
    spectrum = on_the_profile(10.0, (1965, 1985))
    (tmp_path / "p.txt").write_text(PUBLISHED + tolerance)
    np.savetxt(tmp_path / "r.txt", np.column_stack(spectrum), fmt="%.17g")
    from_file = psdbands.check(tmp_path / "r.txt", tmp_path / "p.txt", **options)
    from_text = psdbands.check(spectrum, profile_text=PUBLISHED + tolerance, **options)
    assert from_file.status == from_text.status == 4
    assert from_file.summary == from_text.summary
    if not tolerance:
        from_arrays = psdbands.check(spectrum, PUBLISHED_BREAKPOINTS, **options)
        assert from_arrays.status == 4
        np.testing.assert_allclose(from_arrays.reference, from_file.reference, rtol=1e-14)
        assert from_arrays.lines.state == from_file.lines.state
    arguments = []
    for key, option in (("alarm_db", "--alarm"), ("rms_tolerance_db", "--rms-tolerance")):
        if key in options:
            value = options[key]
            arguments += [option, value if isinstance(value, str) else "/".join(str(v) for v in value)]
    done = run_program("PSDBANDS_CHECK_EXE", "--profile", "p.txt", *arguments, "r.txt")
    assert done.returncode == from_file.status
    assert done.stdout.decode() == f"r.txt: {from_file.summary}\n"
    on = psdbands.check(on_the_profile(), profile_text=PUBLISHED + tolerance, **options)
    assert on.status == status
    assert on.worst_line is not None and abs(on.worst_line[1]) < 0.01
    assert on.not_judged == []


# dof=, what the file states above its data, the status, the words that end the
# summary: +4 dB at 300 Hz is beyond alarm for 120 degrees of freedom, and within
# the default allowance sized for 10; dof= wins over the file's.
DOFS = [
    (None, "", 3, "worst +4.0 dB at 300 Hz; 14.1 against 14.1 EU rms over 20\u20132000 Hz (+0.0 dB)"),
    (10, "", 0, "; lines judged with 10.0 degrees of freedom (given)"),
    (None, "# degrees of freedom 10\n", 0, "; lines judged with 10.0 degrees of freedom (the file's)"),
    (120, "# degrees of freedom 10\n", 3, "; lines judged with 120 degrees of freedom (given, over the file's 10.0)"),
]


@pytest.mark.parametrize("dof, stated, status, words", DOFS)
def test_check_judges_lines_with_their_degrees_of_freedom(tmp_path, run_program, dof, stated, status, words):
    (tmp_path / "p.txt").write_text(PUBLISHED + "tolerance 20 500 Hz alarm 3 abort 6\n"
                                    "tolerance 500 2000 Hz alarm 3 abort 6 allow 2%\n")
    with open(tmp_path / "r.txt", "w") as out:
        out.write(stated)
        np.savetxt(out, np.column_stack(on_the_profile(4.0, (300, 301))), fmt="%.17g")
    result = psdbands.check(tmp_path / "r.txt", tmp_path / "p.txt", dof=dof)
    done = run_program("PSDBANDS_CHECK_EXE", "--profile", "p.txt", *(["--dof", str(dof)] if dof else []), "r.txt")
    assert (result.status, done.returncode) == (status, status)
    assert done.stdout.decode() == f"r.txt: {result.summary}\n"
    assert result.summary.endswith(words)
    assert result.degrees_of_freedom == (dof or (10 if stated else 120))
    read = psdbands.read(tmp_path / "r.txt")
    assert read.degrees_of_freedom == (10 if stated else None)
    assert psdbands.check(read, tmp_path / "p.txt", dof=dof).summary == result.summary


# a call, the exception, the words
PROFILE_ERRORS = [
    (lambda f: psdbands.check(f, profile_text="20 1\n40 1\n", dof=0), ValueError, "dof must be a number above 0, not 0"),
    (lambda f: psdbands.check(f, profile_text="20 1\n40 1\n", dof=float("nan")), ValueError,
     "dof must be a number above 0, not nan"),
    (lambda f: psdbands.check(f, profile_text="20 1\n40 0\n"), ValueError, "<profile text>:2:4: level 0 is not above 0"),
    (lambda f: psdbands.check(f, profile_text="20 1e-300\n2000 1e300\n"), ValueError,
     "<profile text>:2:6: level 1e+300 and level 1e-300 on line 1 differ by more than a double's range"),
    (lambda f: psdbands.check(f, profile_text="# x\n" * 300000), ValueError,
     "<profile text>: the profile holds more than 1048576 bytes"),
    (lambda f: psdbands.check(f, "/dev/zero"), ValueError, "/dev/zero:1:1: the profile holds more than 1048576 bytes"),
    (lambda f: psdbands.check(f, ([20, 2000], [1e-300, 1e300])), ValueError,
     "profile: breakpoint 2: its ratio to breakpoint 1 is beyond a double's range"),
    (lambda f: psdbands.check(f, ([20, 10], [1, 1])), ValueError, "profile: breakpoint 2: frequency 10 Hz does not rise above 20 Hz"),
    (lambda f: psdbands.check(f, ([20, 40, 80], [1, 1])), ValueError, "the profile's frequency and level must have the same length"),
    (lambda f: psdbands.check(f), TypeError, "give a profile"),
    (lambda f: psdbands.check(f, "p.txt", profile_text="20 1\n40 1\n"), TypeError, "give a profile"),
    (lambda f: psdbands.check(f, profile_text="20 1\n40 1\ntolerance alarm 2 abort 4\n", alarm_db=3), ValueError,
     "alarm_db: <profile text> states the tolerance on line 3; give it in one place"),
    (lambda f: psdbands.check(f, profile_text="20 1\n40 1\n", alarm_db="3%"), ValueError,
     "alarm_db: '%' follows the distance; it may end in dB"),
    (lambda f: psdbands.check(f, profile_text="20 1\n40 1\n", alarm_db=(4, 1), abort_db=(6, 0.5)), ValueError,
     "alarm_db must not lie above abort_db"),
    (lambda f: psdbands.check(f, profile_text="20 1\n40 1\n", rms_tolerance_db=-1), ValueError,
     "rms_tolerance_db must be finite and not below 0"),
]


@pytest.mark.parametrize("call, error, words", PROFILE_ERRORS)
def test_check_refuses_profiles_and_lines(call, error, words):
    with pytest.raises(error) as raised:
        call(([100, 200], [1, 1]))
    assert words in str(raised.value)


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
    ([([100], [0.5])], {"breakpoints": 21}, "breakpoints 21 is not a whole number from 2 to 20"),
    ([([100], [0.5])], {"breakpoints": 2**40}, "breakpoints 1099511627776 is not a whole number from 2 to 20"),
    ([([100], [0.5])], {"breakpoints": 2**70}, "breakpoints 1180591620717411303424 is not a whole number from 2 to 20"),
    ([([100], [0.5])], {"breakpoints": 4.5}, "breakpoints 4.5 is not a whole number from 2 to 20"),
]


@pytest.mark.parametrize("spectra, options, words", REFUSED, ids=lambda value: str(value)[:40])
def test_profiles_refused(spectra, options, words):
    with pytest.raises(ValueError) as raised:
        psdbands.envelope(spectra, **options)
    assert str(raised.value) == words
