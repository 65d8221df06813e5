# psdbands.EnvelopePartial: partials of any split, merged in any order, pickled or
# sent as bytes, give the bytes of one psdbands-envelope run; and the shipped Dask
# example, on a LocalCluster of two worker processes, does the same for 2,000 files.
import pickle
import random
import types

import numpy as np
import pytest

import psdbands

# Three small files whose envelope is worked by hand in the README.
R1 = b"100 1\n105 3\n200 0.25\n"
R2 = b"100 2\n200 1\n"
R3 = b"100 4\n200 0.5\n300 1\n"


def spectrum_text(seed):
    """A spectrum of a few hundred points, 1 Hz apart from a seeded start, its PSD on
    a coarse grid so that equal band means (and so ties for the maximum) are common."""
    rng = random.Random(seed)
    start = rng.randint(1, 400)
    return "".join(f"{start + i} {rng.randint(1, 8) / 4}\n" for i in range(rng.randint(20, 400))).encode()


def write_spectra(folder, count, stopping):
    """count spectrum files in folder, the one at index stopping a file whose reading
    stops early, then the name of one that is not there: absolute paths."""
    paths = []
    for k in range(count):
        path = folder / f"run{k:04}.txt"
        path.write_bytes(b"1 1\nx\n2 2\n" if k == stopping else spectrum_text(k))
        paths.append(str(path))
    return paths + [str(folder / "gone.txt")]


def program_outputs(run_program, tmp_path, *arguments):
    done = run_program("PSDBANDS_ENVELOPE_EXE", *arguments)
    outputs = tuple((tmp_path / f"envelope{extension}").read_bytes() for extension in (".csv", ".svg", ".profile.txt"))
    return done, outputs


def load_dask_example(examples):
    """examples/dask_envelope.py as a module (it imports Dask only where it uses it)."""
    path = examples / "dask_envelope.py"
    module = types.ModuleType("dask_envelope")
    module.__file__ = str(path)
    exec(compile(path.read_text(), str(path), "exec"), module.__dict__)
    return module


def test_any_split_and_merge_order_gives_the_bytes_of_one_run(examples, run_program, tmp_path):
    # Forty files, one whose reading stops early and one that is missing; each
    # partition read by the example's own step.
    spectra = write_spectra(tmp_path, 40, stopping=7)
    partial_of = load_dask_example(examples).partial_of
    done, expected = program_outputs(run_program, tmp_path, *spectra)
    assert done.returncode == 1, done.stderr  # the missing file
    rng = random.Random(3)
    splits = [
        ("one partial", 1),
        ("two partials", 2),
        ("seven partials", 7),
        ("one file per partial", len(spectra)),
    ]
    for name, parts in splits:
        order = spectra[:]
        rng.shuffle(order)
        partials = [partial_of(order[k::parts]) for k in range(parts)]
        # Each partial travels as a pickle or as bytes, as an engine would move it.
        partials = [pickle.loads(pickle.dumps(p)) if k % 2 else psdbands.EnvelopePartial.from_bytes(p.to_bytes())
                    for k, p in enumerate(partials)]
        rng.shuffle(partials)
        merged = psdbands.EnvelopePartial.merged(partials)
        assert (merged.file_count, merged.left_out_count) == (39, 2), name
        assert tuple(merged.outputs()) == expected, name


def test_partial_bytes_are_those_of_the_program(run_program, tmp_path):
    for name, data in (("r1.txt", R1), ("r2.txt", R2), ("r3.txt", R3)):
        (tmp_path / name).write_bytes(data)
    done = run_program("PSDBANDS_ENVELOPE_EXE", "--partial", "--units", "g", "-o", "three", "r3.txt", "r1.txt",
                       "r2.txt")
    assert done.returncode == 0, done.stderr
    assert done.stdout == b"partial of 3 files over 3 bands: wrote three.partial\n"
    partial = psdbands.EnvelopePartial("g")
    for name in ("r1.txt", "r2.txt", "r3.txt"):
        assert partial.add(str(tmp_path / name), name=name) == []
    assert partial.to_bytes() == (tmp_path / "three.partial").read_bytes()
    table = partial.envelope()
    assert list(table.band) == [29, 37, 44]
    assert list(table.maximum) == [4.0, 1.0, 1.0]
    assert table.maximum_file == ["r3.txt", "r2.txt", "r3.txt"]
    assert table.p95_50[0] == pytest.approx(5.473556298357771, rel=1e-15)
    assert np.isnan(table.k[2]) and table.note[2].startswith("no P95/50: 1 file")


def test_arrays_names_units_and_refusals(tmp_path):
    frequency = np.array([100.0, 200.0, 300.0])
    partial = psdbands.EnvelopePartial("g")
    assert partial.add((frequency, np.array([1.0, 2.0, 3.0])), name="bench A") == []
    with pytest.raises(ValueError, match="arrays needs a name"):
        partial.add((frequency, frequency))
    with pytest.raises(ValueError, match="must not be empty"):
        partial.add((frequency, frequency), name="")
    with pytest.raises(FileNotFoundError, match="cannot open"):
        partial.add(str(tmp_path / "gone.txt"))
    # Frequencies that go down: used, with the stop rule's line.
    (tmp_path / "down.txt").write_bytes(b"200 5\n100 6\n150 1\n")
    [line] = partial.add(str(tmp_path / "down.txt"), name="down")
    assert "frequencies go down" in line
    (tmp_path / "stops.txt").write_bytes(b"100 7\nx 200 9\n300 1\n")
    [line] = partial.add(str(tmp_path / "stops.txt"))
    assert line.endswith("is left out of the envelope")
    assert (partial.file_count, partial.left_out_count) == (2, 1)
    assert repr(partial) == "EnvelopePartial(units='g', files=2, left_out=1)"

    with pytest.raises(ValueError, match="one holds PSD values in g\\^2/Hz, the other in EU\\^2/Hz"):
        partial.merge(psdbands.EnvelopePartial())
    assert partial.file_count == 2
    with pytest.raises(ValueError, match="no spectrum has been used"):
        psdbands.EnvelopePartial().outputs()
    data = partial.to_bytes()
    for changed, where in ((data[:-5], "line"), (data.replace(b"partial 1", b"partial 2"), "format '2'"),
                           (b"band,centre\n", "not a partial envelope")):
        with pytest.raises(ValueError, match=where):
            psdbands.EnvelopePartial.from_bytes(changed)
    # A partial merged with itself would count its files twice: refused, unless allowed.
    with pytest.raises(ValueError, match="both partials hold bench A: a file merged twice counts twice"):
        partial.merge(partial)
    assert partial.file_count == 2
    partial.merge(partial, allow_same_names=True)
    assert partial.file_count == 4


# A spectrum counts once by its name, as a file named twice does in one run of
# psdbands-envelope ('x.txt' and './x.txt' are one name); partials that both hold
# a name are not merged unless allowed: steps, then the files counted.
SAME_NAMES = [
    ("added three times", [("add", "x.txt", []),
                           ("add", "x.txt", ["x.txt is x.txt named again; it is counted once"]),
                           ("add", "./x.txt", ["./x.txt is x.txt named again; it is counted once"])], 1),
    ("arrays under one name", [("add_arrays", "bench", []),
                               ("add_arrays", "./bench", ["./bench is bench named again; it is counted once"])], 1),
    ("merged from two partials", [("add", "x.txt", []), ("merge", "./x.txt", "both partials hold ./x.txt")], 1),
    ("merged, allowed", [("add", "x.txt", []), ("merge_allowed", "./x.txt", None)], 2),
    ("merged() of two partials", [("merged", "x.txt", "both partials hold x.txt")], 0),
    ("different names", [("add", "x.txt", []), ("merge", "sub/x.txt", None)], 2),
]


@pytest.mark.parametrize("steps, files", [row[1:] for row in SAME_NAMES], ids=[row[0] for row in SAME_NAMES])
def test_a_name_counts_once(tmp_path, monkeypatch, steps, files):
    monkeypatch.chdir(tmp_path)
    (tmp_path / "sub").mkdir()
    for name in ("x.txt", "sub/x.txt"):
        (tmp_path / name).write_bytes(b"100 1\n200 2\n")
    arrays = (np.array([100.0, 200.0]), np.array([1.0, 2.0]))
    partial = psdbands.EnvelopePartial()
    for action, name, want in steps:
        if action == "add":
            assert partial.add(name) == want
        elif action == "add_arrays":
            assert partial.add(arrays, name=name) == want
        else:
            other = psdbands.EnvelopePartial()
            other.add(name)
            if want is None:
                partial.merge(other, allow_same_names=action == "merge_allowed")
            else:
                with pytest.raises(ValueError, match=want):
                    if action == "merged":
                        psdbands.EnvelopePartial.merged([other, other])
                    else:
                        partial.merge(other)
    assert partial.file_count == files


# The cluster's start, the work and the stop together stay well under a minute on
# this machine; the result is awaited this long at most.
DASK_RESULT_SECONDS = 45


def test_dask_local_cluster_gives_the_bytes_of_one_run(examples, run_program, tmp_path):
    pytest.importorskip("dask.distributed", reason="Dask (python3-dask, python3-distributed) is not installed")
    from dask.distributed import Client, LocalCluster

    example = load_dask_example(examples)
    files = tmp_path / "files"
    files.mkdir()
    paths = write_spectra(files, 2000, stopping=1234)
    listed = tmp_path / "list.txt"
    listed.write_text("".join(path + "\n" for path in paths))
    done, expected = program_outputs(run_program, tmp_path, "--units", "g", "--files-from", str(listed))
    assert done.returncode == 1, done.stderr

    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                      local_directory=str(tmp_path / "dask")) as cluster, Client(cluster) as client:
        partial = example.envelope_partial(client, paths, units="g", partitions=24,
                                           timeout=DASK_RESULT_SECONDS)
    assert (partial.file_count, partial.left_out_count) == (1999, 2)
    assert tuple(partial.outputs()) == expected
