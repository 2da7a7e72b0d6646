# Writes the text file INPUT into the C++ file OUTPUT as the character array NAME, so that the program carries
# the data it reads instead of looking for a file. Run by the build: cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P
file(READ "${INPUT}" text)
string(FIND "${text}" ")embedded\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${INPUT} holds the end of the literal that would carry it")
endif()
get_filename_component(source "${INPUT}" NAME)
file(WRITE "${OUTPUT}" "// Made by the build from ${source}: edit that file, not this one.\n"
    "namespace vorn {\nextern const char ${NAME}[];\nconst char ${NAME}[] = R\"embedded(${text})embedded\";\n}\n")
