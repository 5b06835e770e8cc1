# Shared compile settings and helpers for the project's own targets.

set(TAVELMORIN_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Werror)
# The fuzz build (clang) looks for crashes; the warnings are held to by the regular build.
if(TAVELMORIN_FUZZ)
  set(TAVELMORIN_WARNINGS -Wall -Wextra)
endif()
if(TAVELMORIN_SANITIZE)
  set(TAVELMORIN_SAN_FLAGS -fsanitize=${TAVELMORIN_SANITIZE} -fno-omit-frame-pointer -g)
  if(TAVELMORIN_SANITIZE MATCHES "undefined")
    list(APPEND TAVELMORIN_SAN_FLAGS -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${TAVELMORIN_SAN_FLAGS})
  # GCC's flow analysis reports uninitialised values the instrumentation itself introduces.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(${TAVELMORIN_SAN_FLAGS})
endif()

# Applies the project's warnings and the product version to a target of our own.
function(tavelmorin_target_settings target)
  target_compile_options(${target} PRIVATE ${TAVELMORIN_WARNINGS})
  target_compile_definitions(${target} PRIVATE
    TAVELMORIN_PRODUCT_VERSION="${TAVELMORIN_PRODUCT_VERSION}")
endfunction()

# Collects the .cpp sources of a folder and its subfolders.
function(tavelmorin_sources out dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

# The two libraries of a layer folder: tavelmorin_<layer> from its sources outside widgets/,
# which must not need Qt Widgets, and tavelmorin_<layer>_widgets from widgets/ on top of it
# (made only when widgets/ has sources). MODEL and WIDGETS name what each links and shows in its
# headers; MODEL_PRIVATE what the model library's sources use only inside; EXCLUDE regular
# expressions of sources that belong to neither (a program's main, build tools).
function(tavelmorin_layer layer)
  cmake_parse_arguments(L "" "" "MODEL;MODEL_PRIVATE;WIDGETS;EXCLUDE" ${ARGN})
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR})
  tavelmorin_sources(_all ${_dir})
  foreach(_pattern IN LISTS L_EXCLUDE)
    list(FILTER _all EXCLUDE REGEX "${_pattern}")
  endforeach()
  set(_model ${_all})
  list(FILTER _model EXCLUDE REGEX "/widgets/")
  file(GLOB_RECURSE _model_h CONFIGURE_DEPENDS "${_dir}/*.h")
  list(FILTER _model_h EXCLUDE REGEX "/widgets/")
  if(NOT _model)
    return()
  endif()
  # Headers are listed so that AUTOMOC sees their Q_OBJECT classes.
  add_library(tavelmorin_${layer} STATIC ${_model} ${_model_h})
  tavelmorin_target_settings(tavelmorin_${layer})
  set_target_properties(tavelmorin_${layer} PROPERTIES AUTOMOC ON)
  target_include_directories(tavelmorin_${layer} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(tavelmorin_${layer} PUBLIC ${L_MODEL} PRIVATE ${L_MODEL_PRIVATE})

  set(_widgets ${_all})
  list(FILTER _widgets INCLUDE REGEX "/widgets/")
  if(NOT _widgets)
    return()
  endif()
  file(GLOB_RECURSE _widgets_h CONFIGURE_DEPENDS "${_dir}/widgets/*.h")
  add_library(tavelmorin_${layer}_widgets STATIC ${_widgets} ${_widgets_h})
  tavelmorin_target_settings(tavelmorin_${layer}_widgets)
  set_target_properties(tavelmorin_${layer}_widgets PROPERTIES AUTOMOC ON)
  target_link_libraries(tavelmorin_${layer}_widgets PUBLIC tavelmorin_${layer} ${L_WIDGETS})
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

# Fails the configuration when a model library (a layer's files outside widgets/) or anything it
# links brings in Qt Widgets or Qt PrintSupport, and with them their include paths: only widgets
# libraries may.
function(tavelmorin_check_model_library target)
  set(_seen)
  set(_todo "${target}")
  set(_via_${target} "${target}")
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen "${_t}")
    if(_t MATCHES "^Qt6?::(Widgets|PrintSupport)$")
      message(FATAL_ERROR "${target} is a model library but links ${_t} (${_via_${_t}}); "
                          "what needs Qt Widgets or Qt PrintSupport belongs in a widgets/ folder")
    endif()
    if(NOT TARGET "${_t}")
      continue()
    endif()
    set(_libs)
    get_target_property(_imported "${_t}" IMPORTED)
    if(NOT _imported)
      get_target_property(_direct "${_t}" LINK_LIBRARIES)
      if(_direct)
        list(APPEND _libs ${_direct})
      endif()
    endif()
    get_target_property(_interface "${_t}" INTERFACE_LINK_LIBRARIES)
    if(_interface)
      list(APPEND _libs ${_interface})
    endif()
    foreach(_l IN LISTS _libs)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _l "${_l}")
      if(_l MATCHES "^\\$<" OR _l IN_LIST _seen)
        continue()
      endif()
      if(NOT DEFINED _via_${_l})
        set(_via_${_l} "${_via_${_t}} -> ${_l}")
      endif()
      list(APPEND _todo "${_l}")
    endforeach()
  endwhile()
endfunction()
