// Placeholder module: version only. The TimeMachine class follows.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

namespace {
PyObject* version(PyObject*, PyObject*) noexcept { return PyUnicode_FromString("0.2.0"); }
PyMethodDef methods[] = {{"version", version, METH_NOARGS, "version()\n--\n\nThe library version."},
                         {nullptr, nullptr, 0, nullptr}};
PyModuleDef_Slot slots[] = {{0, nullptr}};
PyModuleDef module_def = {PyModuleDef_HEAD_INIT, "_zentak_timemachine", nullptr, 0, methods, slots,
                          nullptr, nullptr, nullptr};
}  // namespace

PyMODINIT_FUNC PyInit__zentak_timemachine() { return PyModuleDef_Init(&module_def); }
