# A program's manual next to it in the build tree, where F1 and "Справка" find it as they do in
# the package: docs/help/<manual>.html beside the program and the pictures of docs/help/<manual>/
# in a folder of that name; copied by the target <target>, which <program> depends on.
function(kovl_program_manual program manual target)
    set(source ${PROJECT_SOURCE_DIR}/docs/help)
    set(folder ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${manual})
    file(GLOB pictures CONFIGURE_DEPENDS ${source}/${manual}/*.png)
    set(outputs ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${manual}.html)
    foreach(picture ${pictures})
        get_filename_component(name ${picture} NAME)
        list(APPEND outputs ${folder}/${name})
    endforeach()
    set(copy_pictures "")
    if(pictures)
        set(copy_pictures COMMAND ${CMAKE_COMMAND} -E copy_if_different ${pictures} ${folder})
    endif()
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source}/${manual}.html
                ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${manual}.html
        ${copy_pictures}
        DEPENDS ${source}/${manual}.html ${pictures}
        COMMENT "Copying the manual next to ${program}")
    add_custom_target(${target} ALL DEPENDS ${outputs})
    add_dependencies(${program} ${target})
endfunction()
