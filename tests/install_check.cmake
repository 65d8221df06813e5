# Installs the build into a fresh prefix, as cmake --install BUILD --prefix P does, and
# looks for what a user finds there: the programs running (psdbands-psd where it is
# built), the man pages (where scdoc made them), the documents and examples, and the
# Python module importable from its folder with the project's version.
#   cmake -DBUILD=<build> -DPREFIX=<folder> -DVERSION=<x.y.z> [-DMAN=ON] [-DPSD=ON]
#         [-DPYTHON=<python> -DPYTHON_DIR=<folder under the prefix>] -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD} --prefix ${PREFIX} failed")
endif()

set(expected share/doc/psdbands/README.md share/doc/psdbands/LICENSE
             share/doc/psdbands/docs/guide.md share/doc/psdbands/examples/analyser_export.csv)
if(MAN)
  list(APPEND expected share/man/man1/psdbands.1 share/man/man1/psdbands-plot.1
       share/man/man1/psdbands-check.1 share/man/man1/psdbands-envelope.1
       share/man/man5/psdbands-profile.5)
  if(PSD)
    list(APPEND expected share/man/man1/psdbands-psd.1)
  endif()
endif()
if(PSD)
  list(APPEND expected share/doc/psdbands/examples/shaker_time.csv)
endif()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "cmake --install left out ${file}")
  endif()
endforeach()

set(programs psdbands psdbands-plot psdbands-check psdbands-envelope)
if(PSD)
  list(APPEND programs psdbands-psd)
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND "${PREFIX}/bin/${program}" --version
                  OUTPUT_VARIABLE said RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT said STREQUAL "${program} ${VERSION}\n")
    message(FATAL_ERROR "${PREFIX}/bin/${program} --version: status ${status}, '${said}'")
  endif()
endforeach()

if(PYTHON)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PYTHONPATH=${PREFIX}/${PYTHON_DIR}"
                          PYTHONDONTWRITEBYTECODE=1
                          "${PYTHON}" -c "import psdbands; print(psdbands.__file__); print(psdbands.__version__)"
                  OUTPUT_VARIABLE said RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT said MATCHES "^${PREFIX}/${PYTHON_DIR}/psdbands[^\n]*\n${VERSION}\n$")
    message(FATAL_ERROR "the installed module: status ${status}, '${said}'")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
