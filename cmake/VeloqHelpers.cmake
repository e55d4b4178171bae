# veloq_library(NAME <target> SOURCES ... DEPS ...)
# A static library of ours: warnings on, include root at src/.
function(veloq_library)
  cmake_parse_arguments(VL "" "NAME" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${VL_NAME} STATIC ${VL_SOURCES})
  target_include_directories(${VL_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${VL_NAME} PUBLIC ${VL_DEPS} PRIVATE veloq_warnings ${VL_PRIVATE_DEPS})
endfunction()

# veloq_test(NAME <target> SOURCES ... DEPS ...)
# A GoogleTest binary registered with ctest. Discovery happens before the test
# runs rather than at build time, so a binary never opens a device while building.
function(veloq_test)
  cmake_parse_arguments(VT "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${VT_NAME} ${VT_SOURCES})
  target_link_libraries(${VT_NAME} PRIVATE ${VT_DEPS} GTest::gtest_main GTest::gmock veloq_warnings)
  target_compile_definitions(${VT_NAME} PRIVATE VELOQ_ASSET_DIR="${VELOQ_ASSET_DIR}")
  # Helpers shared by tests of several folders (measures, counters).
  target_include_directories(${VT_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  if(VELOQ_ASAN)
    target_sources(${VT_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/KeepLibrariesLoaded.cpp)
  endif()
  gtest_discover_tests(${VT_NAME} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "VELOQ_ASSET_DIR=${VELOQ_ASSET_DIR}")
endfunction()

