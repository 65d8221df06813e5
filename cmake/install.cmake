# What cmake --install puts where, and the Debian package cpack -G DEB makes of it:
# the programs in bin, the man pages (made from docs/man/*.scd by scdoc, where it is
# found) in share/man, the documents and examples in share/doc/psdbands, and the
# Python module where python/CMakeLists.txt says. Included last from the top level.
include(GNUInstallDirs)

install(TARGETS psdbands RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(PSDBANDS_COMPANIONS)
  install(TARGETS psdbands-plot psdbands-check psdbands-envelope RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# psdbands-psd is built only where FFTW3 and libsndfile are found; the .deb's Depends
# on their shared libraries come from dpkg-shlibdeps.
if(TARGET psdbands-psd)
  install(TARGETS psdbands-psd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Man pages: each docs/man/NAME.S.scd becomes NAME.S in the build's man/ folder.
# tests/man_help.py holds their options and exit statuses against --help.
find_program(SCDOC_PROGRAM scdoc)
set(psdbands_man_sources psdbands.1 psdbands-profile.5)
if(PSDBANDS_COMPANIONS)
  list(APPEND psdbands_man_sources psdbands-plot.1 psdbands-check.1 psdbands-envelope.1)
endif()
if(TARGET psdbands-psd)
  list(APPEND psdbands_man_sources psdbands-psd.1)
endif()
if(SCDOC_PROGRAM)
  set(psdbands_man_pages "")
  foreach(page IN LISTS psdbands_man_sources)
    set(source ${PROJECT_SOURCE_DIR}/docs/man/${page}.scd)
    set(made ${PROJECT_BINARY_DIR}/man/${page})
    add_custom_command(OUTPUT ${made}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${SCDOC_PROGRAM} < ${source} > ${made}
      DEPENDS ${source} VERBATIM)
    list(APPEND psdbands_man_pages ${made})
    string(REGEX MATCH "[0-9]$" section ${page})
    install(FILES ${made} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endforeach()
  add_custom_target(man ALL DEPENDS ${psdbands_man_pages})
else()
  message(STATUS "scdoc not found: no man pages (apt-get install scdoc)")
endif()

# Documents and the examples they run on.
install(FILES README.md CHANGELOG.md HACKING.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs PATTERN man EXCLUDE)
install(DIRECTORY examples DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The notices of the header-only libraries compiled into the companions and the
# module (CLI11's and pybind11's BSD licences ask a binary's documents to carry
# them), as the build machine's Debian packages state them: third-party/NAME.copyright.
if(PSDBANDS_COMPANIONS)
  foreach(notice CLI11:libcli11-dev Boost:libboost-math*-dev pybind11:pybind11-dev)
    string(REPLACE ":" ";" notice ${notice})
    list(GET notice 0 library)
    list(GET notice 1 package)
    file(GLOB copyright /usr/share/doc/${package}/copyright)
    if(copyright)
      list(GET copyright 0 copyright)
      install(FILES ${copyright} RENAME ${library}.copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}/third-party)
    endif()
  endforeach()
endif()

# cpack -G DEB: psdbands_1.0.0_amd64.deb, installing under /usr. The libraries the
# programs and the module link (FFTW3 and libsndfile, for psdbands-psd and
# psdbands.welch, among them) come from dpkg-shlibdeps; librsvg, which psdbands-plot
# loads only for --png and --pdf, and the module's Python and NumPy are named here.
set(CPACK_PACKAGE_NAME psdbands)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "psdbands developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-twelfth-octave bands of vibration PSDs: plot, check, envelope")
# One string: several would be joined by ';'.
set(CPACK_PACKAGE_DESCRIPTION "psdbands condenses power spectral densities into one-twelfth-octave \
bands. psdbands-plot draws a spectrum with its band means, psdbands-check judges it against a test \
profile and its tolerance, psdbands-envelope envelopes many and derives a test profile; the Python \
module psdbands gives the same values on NumPy arrays.")
if(TARGET psdbands-psd)
  string(APPEND CPACK_PACKAGE_DESCRIPTION " psdbands-psd computes the PSD of each channel of a \
time history by Welch's method; it links FFTW and is distributed under the GPL.")
endif()
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "psdbands developers <psdbands@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(psdbands_deb_depends "")
if(PSDBANDS_COMPANIONS AND PSDBANDS_DOCUMENTS)
  list(APPEND psdbands_deb_depends "librsvg2-2 (>= 2.52)")
endif()
if(TARGET psdbands_python)
  # The module is built for one Python's ABI (psdbands.cpython-311-...so).
  math(EXPR python_next_minor "${Python3_VERSION_MINOR} + 1")
  list(APPEND psdbands_deb_depends
       "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR})"
       "python3 (<< ${Python3_VERSION_MAJOR}.${python_next_minor})" python3-numpy)
endif()
list(JOIN psdbands_deb_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-dask, python3-distributed")
include(CPack)

# cmake --install of this build into a fresh prefix: the programs, man pages,
# documents and the module with its version land where they should.
if(PSDBANDS_TESTS AND NOT PSDBANDS_SANITIZE)
  set(install_check_arguments -DBUILD=${PROJECT_BINARY_DIR} -DPREFIX=${PROJECT_BINARY_DIR}/tests/install-check
      -DVERSION=${PROJECT_VERSION})
  if(SCDOC_PROGRAM)
    list(APPEND install_check_arguments -DMAN=ON)
  endif()
  if(TARGET psdbands-psd)
    list(APPEND install_check_arguments -DPSD=ON)
  endif()
  if(TARGET psdbands_python)
    list(APPEND install_check_arguments -DPYTHON=${Python3_EXECUTABLE} -DPYTHON_DIR=${PSDBANDS_PYTHON_INSTALL_DIR})
  endif()
  add_test(NAME Install.Files
    COMMAND ${CMAKE_COMMAND} ${install_check_arguments} -P ${PROJECT_SOURCE_DIR}/tests/install_check.cmake)
endif()
