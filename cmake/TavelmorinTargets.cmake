# Shared compile settings and helpers for the project's own targets.

set(TAVELMORIN_WARNINGS -Wall -Wextra -Werror)
if(TAVELMORIN_SANITIZE)
  set(TAVELMORIN_SAN_FLAGS -fsanitize=${TAVELMORIN_SANITIZE} -fno-omit-frame-pointer -g)
  if(TAVELMORIN_SANITIZE MATCHES "undefined")
    list(APPEND TAVELMORIN_SAN_FLAGS -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${TAVELMORIN_SAN_FLAGS})
  add_link_options(${TAVELMORIN_SAN_FLAGS})
endif()

# Applies the project's warnings (and, for the engine, the floating-point rules).
function(tavelmorin_target_settings target)
  target_compile_options(${target} PRIVATE ${TAVELMORIN_WARNINGS})
  target_compile_definitions(${target} PRIVATE
    TAVELMORIN_PRODUCT_VERSION="${TAVELMORIN_PRODUCT_VERSION}")
endfunction()

# Collects the sources of a folder (non-recursive unless RECURSE is given).
function(tavelmorin_sources out dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

# One GoogleTest executable per folder of tests/.
function(tavelmorin_test_executable name dir)
  tavelmorin_sources(_srcs ${dir})
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  tavelmorin_target_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE TAVELMORIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TEST_PREFIX "${name}.")
endfunction()
