# What the module refuses, and the words it uses: arrays that are not vectors of
# real numbers, unequal lengths, files that cannot be opened (OSError with the
# programs' words and errno), bad limits, paths and items.
import errno
import os
import pathlib

import numpy as np
import pytest

import psdbands

# arguments to band_means and report, the exception, words its text holds
ARRAY_ERRORS = [
    (([1.0, 2.0], [1.0]),                  ValueError, "frequency and psd must have the same length; they have 2 and 1 values"),
    ((np.ones((2, 3)), np.ones((2, 3))),   ValueError, "frequency must be one-dimensional; it has 2 dimensions"),
    ((5.0, 1.0),                           ValueError, "frequency must be one-dimensional; it has 0 dimensions"),
    (([1.0], np.ones((1, 1))),             ValueError, "psd must be one-dimensional; it has 2 dimensions"),
    (([1.0, [2.0, 3.0]], [1.0, 2.0]),      ValueError, "frequency cannot be made an array of numbers"),
    ((["100", "200"], [1.0, 2.0]),         TypeError,  "frequency must hold real numbers (a float64 array-like); it holds text (dtype <U3)"),
    (([1.0, 2.0], [1j, 2j]),               TypeError,  "psd must hold real numbers (a float64 array-like); it holds complex numbers"),
    (([True, False], [1.0, 2.0]),          TypeError,  "it holds booleans (dtype bool)"),
    (([1.0, None], [1.0, 2.0]),            TypeError,  "it holds values that are not numbers (dtype object)"),
    ((None, None),                         TypeError,  "frequency must hold real numbers"),
    # asarray would take the masked value 2e9 as a frequency.
    ((np.ma.array([100.0, 2e9], mask=[False, True]), [1.0, 2.0]), TypeError, "frequency is a masked array"),
    (([1.0, 2.0], np.ma.masked_invalid([1.0, np.nan])),            TypeError, "psd is a masked array"),
    # Views that claim 2**40 values of one (stride 0): the lengths are held before
    # any copy, which would ask for 8 TiB.
    ((np.lib.stride_tricks.as_strided(np.zeros(1), (2**40,), (0,)), [1.0]),
     ValueError, "frequency and psd must have the same length; they have 1099511627776 and 1 values"),
    ((np.lib.stride_tricks.as_strided(np.zeros(1), (2**40,), (0,)),
      np.lib.stride_tricks.as_strided(np.zeros(1, np.float32), (2**40,), (0,))),
     ValueError, "at most 2147483647 points are taken; got 1099511627776"),
]


@pytest.mark.parametrize("arguments, error, words", ARRAY_ERRORS)
@pytest.mark.parametrize("function", [psdbands.band_means, psdbands.report], ids=["band_means", "report"])
def test_array_errors(function, arguments, error, words):
    with pytest.raises(error) as raised:
        function(*arguments)
    assert words in str(raised.value)


@pytest.fixture
def folder(tmp_path):
    (tmp_path / "folder").mkdir()
    (tmp_path / "locked.txt").write_text("100 1\n")
    (tmp_path / "locked.txt").chmod(0)
    return tmp_path


# path under the folder, the OSError subclass, errno, the programs' reason
OPEN_ERRORS = [
    ("missing.txt", FileNotFoundError, errno.ENOENT, "No such file or directory"),
    ("folder",      IsADirectoryError, errno.EISDIR, "Is a directory"),
    ("locked.txt",  PermissionError,   errno.EACCES, "Permission denied"),
]


@pytest.mark.parametrize("name, error, number, reason", OPEN_ERRORS)
@pytest.mark.parametrize("call", [
    lambda path, examples: psdbands.read(path),
    lambda path, examples: psdbands.envelope([examples / "random_vibration.in", path]),
    lambda path, examples: psdbands.check(path, examples / "example_profile.txt"),
], ids=["read", "envelope", "check"])
def test_open_errors(folder, examples, call, name, error, number, reason):
    if name == "locked.txt" and os.geteuid() == 0:
        pytest.skip("root opens a file without permissions")
    path = folder / name
    with pytest.raises(error) as raised:
        call(path, examples)
    assert raised.value.errno == number
    assert str(raised.value) == f"cannot open {path}: {reason}"


def test_check_refuses_a_profile_it_cannot_open(folder, examples):
    with pytest.raises(ValueError) as raised:
        psdbands.check(examples / "random_vibration.in", folder / "missing.txt")
    assert str(raised.value) == f"{folder / 'missing.txt'}:1:1: cannot open the profile: No such file or directory"


# a call, the exception, the words
OTHER_ERRORS = [
    (lambda: psdbands.read("a.in", max_points=-1),      ValueError, "max_points must lie between 0 and 2147483647; got -1"),
    (lambda: psdbands.read("a.in", max_points=2**31),   ValueError, "max_points must lie between 0 and 2147483647"),
    (lambda: psdbands.read("a\0.in"),                   ValueError, "a path holds a NUL character"),
    (lambda: psdbands.read(12),                         TypeError,  ""),
    (lambda: psdbands.envelope([]),                     ValueError, "spectra is empty: give at least one spectrum"),
    # A path is iterable by its characters; one spectrum is a list of one.
    (lambda: psdbands.envelope("run.txt"),              TypeError,  "spectra must be a list of spectra; it is one path"),
    (lambda: psdbands.envelope(b"run.txt"),             TypeError,  "spectra must be a list of spectra; it is one path"),
    (lambda: psdbands.envelope(pathlib.Path("run.txt")), TypeError, "spectra must be a list of spectra; it is one path"),
    (lambda: psdbands.envelope([object()]),             TypeError,  "spectra[0] is neither a path nor a (frequency, psd) pair"),
    (lambda: psdbands.envelope([([1], [1]), 3]),        TypeError,  "spectra[1] is neither a path nor a (frequency, psd) pair"),
    (lambda: psdbands.envelope([([1, 2], [1])]),        ValueError, "frequency and psd must have the same length"),
    (lambda: psdbands.check(([100], [1]), "p", 7, 6),   ValueError, "alarm_db must not lie above abort_db"),
    (lambda: psdbands.check(([100], [1]), "p", -1, 6),  ValueError, "alarm_db and abort_db must be finite and not below 0"),
    (lambda: psdbands.check(([100], [1]), "p", 1, float("nan")), ValueError, "must be finite"),
    # A profile of 0-d arrays: one value each, and no index.
    (lambda: psdbands.check(([100], [1]), (np.array(20.0), np.array(0.04))), ValueError,
     "the profile's frequency must be one-dimensional; it has 0 dimensions"),
    (lambda: psdbands.check(([100], [1]), ([20.0, 2000.0], np.array(0.04))), ValueError,
     "the profile's level must be one-dimensional; it has 0 dimensions"),
]


@pytest.mark.parametrize("call, error, words", OTHER_ERRORS)
def test_other_errors(call, error, words):
    with pytest.raises(error) as raised:
        call()
    assert words in str(raised.value)


# Names that are not UTF-8, legal on Linux, are taken as bytes or as the str
# os.fsdecode gives, as the programs take them, and the words that name them come
# back as os.fsdecode makes them: os.fsencode gives the programs' bytes again.
@pytest.mark.parametrize("as_given", [lambda name: name, os.fsdecode], ids=["bytes", "str"])
def test_names_that_are_not_utf8(tmp_path, examples, as_given):
    folder = os.fsencode(tmp_path)
    stopped = folder + b"/run\xff.txt"
    with open(stopped, "wb") as f:
        f.write(b"100 0.5\n200 0.25\nx\n300 1\n")  # data after the stray line: a stop, not a footer
    profile = folder + b"/profile\xfe.txt"
    with open(profile, "wb") as f:
        f.write(b"20 0.026\n50 0\n")
    where = b"run\xff.txt:3:1: 'x' cannot begin a number; reading stopped there"

    read = psdbands.read(as_given(stopped))
    assert os.fsencode(read.message) == folder + b"/" + where
    assert list(read.frequency) == [100.0, 200.0]
    envelope = psdbands.envelope([as_given(stopped), examples / "random_vibration.in"])
    assert os.fsencode(envelope.messages[0]) == folder + b"/" + where + b"; " + stopped + b" is left out of the envelope"
    check = psdbands.check(as_given(stopped), examples / "example_profile.txt")
    assert os.fsencode(check.messages[0]) == folder + b"/" + where

    # A file used: the profile names it.
    used = folder + b"/lat\xe9.txt"
    with open(used, "wb") as f:
        f.write(b"100 0.5\n200 0.25\n")
    envelope = psdbands.envelope([as_given(used)], breakpoints=2)
    assert list(envelope.used) == [True]
    assert b"lat\xe9.txt" in os.fsencode(envelope.profile)

    with pytest.raises(FileNotFoundError) as missing:
        psdbands.read(as_given(folder + b"/gone\xff.txt"))
    assert os.fsencode(str(missing.value)) == b"cannot open " + folder + b"/gone\xff.txt: No such file or directory"
    with pytest.raises(ValueError) as refused:
        psdbands.check(as_given(stopped), as_given(profile))
    assert os.fsencode(str(refused.value)).startswith(profile + b":2:4: ")
