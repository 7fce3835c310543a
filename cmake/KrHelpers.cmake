# Adds every listed folder that holds a CMakeLists.txt.
function(kr_add_optional_subdirs)
    foreach(dir ${ARGN})
        if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# Adds every direct sub-folder that holds a CMakeLists.txt.
function(kr_add_all_subdirs)
    file(GLOB children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# kr_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [DB] [TIMEOUT s])
# A Qt Test executable registered with ctest. DB marks tests that need the
# test database (scripts/test.sh starts it and exports KR_TEST_DB_*).
function(kr_add_test name)
    cmake_parse_arguments(T "DB" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test KR_Library ${T_LIBS})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
    kr_warnings(${name})
    # The code under test comes optimised from the library and the module; a
    # test's own code is compiled unoptimised, which takes a third less time.
    target_compile_options(${name} PRIVATE -O0)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/bin")
    add_test(NAME ${name} COMMAND ${name})
    set(labels ${T_LABELS})
    if(T_DB)
        list(APPEND labels db)
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${labels}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KR_SOURCE_DIR=${PROJECT_SOURCE_DIR};KR_BIN_DIR=${KR_OUTPUT_DIR}")
endfunction()

# A cold build spends most of its time parsing the same Qt headers once per
# source file. The big targets compile their files in batches instead: one
# compiler run per KR_UNITY_BATCH_SIZE files.
#   kr_batch_sources(<target> [ALONE <source>...])
# A file compiles alone when it is listed after ALONE (it keeps file-local
# names that another file of the target uses too), or when it opens a
# namespace for the rest of its text ("using namespace" at file level), so
# that the files after it in a batch see no other names than their own.
option(KR_UNITY_BUILD "Compile the library, the module and the programs in batches of files" ON)
set(KR_UNITY_BATCH_SIZE 16 CACHE STRING "Files per compiler run when KR_UNITY_BUILD is on")
function(kr_batch_sources target)
    if(NOT KR_UNITY_BUILD)
        return()
    endif()
    cmake_parse_arguments(B "" "" "ALONE" ${ARGN})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KR_UNITY_BATCH_SIZE})
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(alone)
    foreach(source ${B_ALONE})
        get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${source_dir}")
        # A file moved or renamed would otherwise be batched again unnoticed.
        if(NOT EXISTS "${source}")
            message(FATAL_ERROR "kr_batch_sources(${target}): ${source} does not exist")
        endif()
        list(APPEND alone "${source}")
    endforeach()
    foreach(source ${sources})
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${source_dir}")
        if(NOT source IN_LIST alone)
            file(STRINGS "${source}" opens REGEX "^using namespace ")
            if(NOT opens)
                continue()
            endif()
        endif()
        set_source_files_properties("${source}" TARGET_DIRECTORY ${target}
                                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
endfunction()
