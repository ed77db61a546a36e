# Sources of a subsystem folder: every .cpp in it and in its subfolders (new files need no CMake
# edit), except the subfolders named after EXCLUDE, which are libraries of their own.
function(mox_glob_sources out dir)
  cmake_parse_arguments(_arg "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  foreach(_ex IN LISTS _arg_EXCLUDE)
    list(FILTER _srcs EXCLUDE REGEX "^${dir}/${_ex}/")
  endforeach()
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

# Fails the configuration when a target links Qt, directly or through the libraries it links.
function(mox_forbid_qt target)
  set(_seen "")
  set(_todo ${target})
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_t})
    if(_t MATCHES "^Qt[0-9]*::" OR _t MATCHES "Qt6(Core|Gui|Widgets)")
      message(FATAL_ERROR "${target} must not link Qt, but it reaches ${_t}")
    endif()
    if(TARGET ${_t})
      get_target_property(_libs ${_t} LINK_LIBRARIES)
      get_target_property(_ilibs ${_t} INTERFACE_LINK_LIBRARIES)
      foreach(_l IN LISTS _libs _ilibs)
        if(_l AND NOT _l MATCHES "NOTFOUND$")
          string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _l "${_l}")
          list(APPEND _todo ${_l})
        endif()
      endforeach()
      get_target_property(_inc ${_t} INCLUDE_DIRECTORIES)
      if(_inc MATCHES "[Qq]t6")
        message(FATAL_ERROR "${target} must not use Qt headers (${_t} includes ${_inc})")
      endif()
    endif()
  endwhile()
endfunction()

# A GoogleTest executable from every .cpp of a test folder, registered with CTest.
# Extra arguments are the libraries to link; Qt tests run on the offscreen platform.
# Subfolders named after EXCLUDE are test folders of their own. LAUNCHER is a command line that
# runs the executable, for listing and for every test (a private session bus, for example).
function(mox_add_test_folder name dir)
  cmake_parse_arguments(_arg "" "" "EXCLUDE;LAUNCHER" ${ARGN})
  mox_glob_sources(_srcs ${dir} EXCLUDE ${_arg_EXCLUDE})
  if(NOT _srcs)
    return()
  endif()
  # Every test program checks that its tests leave the current folder as they found it.
  add_executable(${name} ${_srcs} ${PROJECT_SOURCE_DIR}/tests/CwdGuard.cpp)
  if(_arg_LAUNCHER)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${_arg_LAUNCHER}")
  endif()
  target_include_directories(${name} PRIVATE ${dir})
  target_link_libraries(${name} PRIVATE ${_arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The shared data of the project lies beside the checkout (in CI and for the main checkout).
  target_compile_definitions(${name} PRIVATE MOX_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                             MOX_SHARED_DATA="${PROJECT_SOURCE_DIR}/../shared/data")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MOX_CONFIG_DIR=${CMAKE_BINARY_DIR}/test-config"
    TIMEOUT 120)
endfunction()

# A GoogleTest executable from the .cpp files of a folder of tests that draw through the system's
# OpenGL, run as the one CTest test `test` under an X server of its own (xvfb-run) on the xcb
# platform; its tests skip when no OpenGL context can be made there. They leave their pictures in
# the folder `output` of the tests' build folder (MOX_TEST_OUTPUT). Extra arguments are the
# libraries to link.
function(mox_add_xvfb_tests name dir test output)
  file(GLOB _srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${_srcs} ${PROJECT_SOURCE_DIR}/tests/CwdGuard.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/${output})
  file(MAKE_DIRECTORY ${_out})
  target_compile_definitions(${name} PRIVATE MOX_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                             MOX_TEST_OUTPUT="${_out}")
  add_test(NAME ${test} COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
  set_tests_properties(${test} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;MOX_CONFIG_DIR=${CMAKE_BINARY_DIR}/test-config" TIMEOUT 120)
endfunction()
