# Configures psdbands alone (-DPSDBANDS_COMPANIONS=OFF) with CLI11 and Boost.Math out
# of CMake's sight, builds it and runs it once: psdbands needs CMake and a C++17
# compiler, nothing more.
#   cmake -DSOURCE=<tree> -DBUILD=<folder> -DCOMPILER=<c++> -P companions_off_build.cmake
file(REMOVE_RECURSE "${BUILD}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BUILD}" -DPSDBANDS_COMPANIONS=OFF
          -DPSDBANDS_TESTS=OFF -DCMAKE_CXX_COMPILER=${COMPILER}
          # Any find_path that looked for CLI11's or Boost's headers would fail.
          -DCMAKE_IGNORE_PATH=/usr/include
  RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring with PSDBANDS_COMPANIONS=OFF failed")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD}" --target psdbands -j2
                RESULT_VARIABLE built OUTPUT_QUIET)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building psdbands with PSDBANDS_COMPANIONS=OFF failed")
endif()
file(MAKE_DIRECTORY "${BUILD}/run")
file(WRITE "${BUILD}/run/a.in" "100 0.5\n105 0.7\n200 0.25\n")
execute_process(COMMAND "${BUILD}/psdbands" WORKING_DIRECTORY "${BUILD}/run"
                RESULT_VARIABLE status OUTPUT_QUIET)
file(READ "${BUILD}/run/a.out" report)
if(NOT status EQUAL 0 OR NOT report MATCHES "200.00")
  message(FATAL_ERROR "psdbands built alone did not run: status ${status}")
endif()
file(REMOVE_RECURSE "${BUILD}")
