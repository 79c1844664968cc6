# One library per folder: every .cpp below the folder belongs to it, so new files need no list edits.
function(tinttown_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs AND EMSCRIPTEN)
    # WebAssembly has no shared libraries; the program links every object (see web/).
    add_library(${name} OBJECT ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  elseif(srcs)
    add_library(${name} SHARED ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    install(TARGETS ${name} LIBRARY DESTINATION lib/tinttown)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

function(tinttown_link name)
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# One test program per folder of tests/, each file a group of suites.
function(tinttown_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE TINTTOWN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             TINTTOWN_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
                                             TINTTOWN_RESOURCES_DIR="${TINTTOWN_RESOURCES_DIR}")
  # Tests read the assembled resource root (source resources and generated files).
  if(TARGET tinttown_content)
    add_dependencies(${name} tinttown_content)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ${TINTTOWN_TEST_PROPERTIES})
endfunction()
