# Resources compiled into a program of the browser build, named as the
# program asks for them (TFORM1):
#   upcbars_web_resources(<target> <NAME> <file> [<NAME> <file>...])
# The table (vcl/web/Resources.h) is written when a file changes.


function(upcbars_web_resources target)
  set(upcbars_web_embed_script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed-resources.cmake)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  set(arguments "")
  set(files "")
  while(ARGN)
    list(POP_FRONT ARGN name file)
    get_filename_component(file ${file} ABSOLUTE)
    list(APPEND arguments "${name}=${file}")
    list(APPEND files ${file})
  endwhile()
  string(REPLACE ";" "|" arguments "${arguments}")
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} "-DRESOURCES=${arguments}" -P ${upcbars_web_embed_script}
    DEPENDS ${files} ${upcbars_web_embed_script}
    COMMENT "Embedding the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
