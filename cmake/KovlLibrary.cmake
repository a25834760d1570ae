# One static library per folder of the plain layers: every .cpp of the folder but a program's
# main.cpp, the project root as the include root, and only the layers the caller names as
# dependencies.
function(kovl_folder_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE kovl_warnings)
        # The fuzzers see coverage in every layer, not only in their own sources.
        if(KOVL_LIBFUZZER)
            target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
        endif()
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    endif()
endfunction()

# The same for the Qt layers and the programs' windows: every .cpp of the folder and of the
# subfolders named in FOLDERS, but a program's main.cpp and the files named in EXCLUDE, or
# exactly the SOURCES given; the Qt modules go in DEPENDS with the layers. Qt's meta-object
# code is generated for it.
function(kovl_qt_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;FOLDERS;SOURCES;EXCLUDE" ${ARGN})
    set(sources ${ARG_SOURCES})
    if(NOT sources)
        set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
        foreach(folder ${ARG_FOLDERS})
            list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
        endforeach()
        file(GLOB sources CONFIGURE_DEPENDS ${patterns})
        list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
        if(ARG_EXCLUDE)
            list(REMOVE_ITEM sources ${ARG_EXCLUDE})
        endif()
    endif()
    add_library(${name} STATIC ${sources})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE kovl_warnings)
endfunction()
