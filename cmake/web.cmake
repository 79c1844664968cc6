# The browser build (emcmake): the same engine, kits and game as static libraries compiled to
# WebAssembly, with the header-only libraries taken from the Debian packages and SQLite compiled
# from its amalgamation (TINTTOWN_SQLITE_DIR holds sqlite3.c and sqlite3.h; scripts/setup.sh
# fetches it). No threads: asset work runs inline.
set(TINTTOWN_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(TINTTOWN_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(TINTTOWN_BUILD_DESKTOP OFF CACHE BOOL "" FORCE)
set(TINTTOWN_SQLITE_DIR "" CACHE PATH "the folder of sqlite3.c and sqlite3.h")
if(NOT EXISTS "${TINTTOWN_SQLITE_DIR}/sqlite3.c")
  message(FATAL_ERROR "TINTTOWN_SQLITE_DIR must name a folder with sqlite3.c (scripts/setup.sh fetches one)")
endif()

# The system include folder holds glibc's headers too: only the libraries' own folders are linked
# into one place the compiler may search.
set(web_includes ${CMAKE_BINARY_DIR}/system_headers)
file(MAKE_DIRECTORY ${web_includes})
foreach(dir nlohmann glm stb)
  file(CREATE_LINK /usr/include/${dir} ${web_includes}/${dir} SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE ${web_includes})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${web_includes})
add_library(Threads::Threads INTERFACE IMPORTED)

enable_language(C)
add_library(tinttown_sqlite STATIC ${TINTTOWN_SQLITE_DIR}/sqlite3.c)
target_include_directories(tinttown_sqlite SYSTEM PUBLIC ${TINTTOWN_SQLITE_DIR})
target_compile_definitions(tinttown_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                                   SQLITE_OMIT_DEPRECATED SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(tinttown_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS tinttown_sqlite)

add_compile_definitions(TINTTOWN_NO_THREADS=1)
add_compile_options(-Wall -Wextra -Wno-unused-parameter -fwasm-exceptions)
add_compile_definitions(GLM_ENABLE_EXPERIMENTAL)
