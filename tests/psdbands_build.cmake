# Configures psdbands alone in a fresh folder with the options a test gives, builds
# it and runs it once on a three-point a.in: a build users ask for in their own way
# (psdbands without the companions, a sanitizer in CMAKE_CXX_FLAGS) must still work.
#   cmake -DSOURCE=<tree> -DBUILD=<folder> -DCOMPILER=<c++> -DWHAT=<the build, for
#         messages> "-DOPTIONS=<cmake options, parted by |>" -P psdbands_build.cmake
string(REPLACE "|" ";" options "${OPTIONS}")
file(REMOVE_RECURSE "${BUILD}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BUILD}" -DPSDBANDS_TESTS=OFF
          -DCMAKE_CXX_COMPILER=${COMPILER} ${options}
  RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring ${WHAT} failed")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD}" --target psdbands -j2
                RESULT_VARIABLE built OUTPUT_QUIET)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building ${WHAT} failed")
endif()
file(MAKE_DIRECTORY "${BUILD}/run")
file(WRITE "${BUILD}/run/a.in" "100 0.5\n105 0.7\n200 0.25\n")
execute_process(COMMAND "${BUILD}/psdbands" WORKING_DIRECTORY "${BUILD}/run"
                RESULT_VARIABLE status OUTPUT_QUIET)
file(READ "${BUILD}/run/a.out" report)
if(NOT status EQUAL 0 OR NOT report MATCHES "200.00")
  message(FATAL_ERROR "psdbands of ${WHAT} did not run: status ${status}")
endif()
file(REMOVE_RECURSE "${BUILD}")
