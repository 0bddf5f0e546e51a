# Writes FILE into OUT as `extern const std::string_view NAME` in NAMESPACE: a text built into the program.
file(READ ${FILE} text)
set(body "// Generated from ${FILE_LABEL}; do not edit.\n#include <string_view>\n\nnamespace ${NAMESPACE} {\n\n")
string(APPEND body "extern const std::string_view ${NAME};\nconst std::string_view ${NAME} = R\"vusk_text(${text})vusk_text\";\n\n")
string(APPEND body "}  // namespace ${NAMESPACE}\n")
file(WRITE ${OUT}.new "${body}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
