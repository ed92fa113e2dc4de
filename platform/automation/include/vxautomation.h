/* Late-bound automation objects: a server library creates objects by their ProgID text and
 * answers method calls found by name, with variant arguments.
 *
 * A server is a shared library that exports VX_AUTOMATION_CREATE. Clients find the library of a
 * ProgID in the automation registry (a text file of "ProgID=library" lines, see
 * platform/tc2000/README.md), load it, create the object and look its methods up by name.
 * Arguments go in reverse order (the last argument first); every argument may be written by the
 * server (out arguments). Strings and arrays in variants are malloc'ed and freed with
 * VxVariantClear, on either side of the call. */
#ifndef VXAUTOMATION_H
#define VXAUTOMATION_H

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

enum VxVarType {
  vxEmpty = 0,
  vxInt32 = 1,
  vxSingle = 2,
  vxString = 3,
  vxArray = 0x100 /* or'ed with the element type: int32_t*, float* or char** in v.a */
};

/* Result codes of the calls: 0 success, negative failure. */
enum VxResult { vxOk = 0, vxUnknownName = -1, vxBadArguments = -2, vxFailed = -3, vxNotFound = -4 };

typedef struct VxVariant {
  int32_t type;
  int32_t count; /* elements of an array */
  union {
    int32_t i;
    float f;
    char* s;
    void* a;
  } v;
} VxVariant;

typedef struct VxDispatch VxDispatch;
typedef struct VxDispatchVtbl {
  /* The dispatch identifier of a method name; vxUnknownName when the object has none. */
  int32_t (*GetIDOfName)(VxDispatch* self, const char* name, int32_t* dispId);
  /* Calls a method; args[0] is the last argument. */
  int32_t (*Invoke)(VxDispatch* self, int32_t dispId, VxVariant* args, int32_t argCount,
                    VxVariant* result);
  void (*Release)(VxDispatch* self);
} VxDispatchVtbl;
struct VxDispatch {
  const VxDispatchVtbl* vtbl;
};

#define VX_AUTOMATION_CREATE "VxAutomationCreate"
/* Creates the object of a ProgID: vxOk and *object, or a failure and no object. */
typedef int32_t (*VxAutomationCreateFn)(const char* progId, VxDispatch** object);

static inline void VxVariantClear(VxVariant* var) {
  if (var->type == vxString) {
    free(var->v.s);
  } else if (var->type & vxArray) {
    if ((var->type & ~vxArray) == vxString) {
      char** items = (char**)var->v.a;
      for (int32_t k = 0; k < var->count; ++k) free(items[k]);
    }
    free(var->v.a);
  }
  memset(var, 0, sizeof *var);
}

static inline void VxSetInt32(VxVariant* var, int32_t value) {
  VxVariantClear(var);
  var->type = vxInt32;
  var->v.i = value;
}

/* 0 when the copy could not be made (the variant is then empty). */
static inline int VxSetString(VxVariant* var, const char* text) {
  VxVariantClear(var);
  const size_t n = strlen(text);
  char* copy = (char*)malloc(n + 1);
  if (!copy) return 0;
  memcpy(copy, text, n + 1);
  var->type = vxString;
  var->v.s = copy;
  return 1;
}

/* An array of zeroed elements (null strings); 0 when it could not be made. */
static inline int VxSetArray(VxVariant* var, int32_t elementType, int32_t count) {
  VxVariantClear(var);
  const size_t size = elementType == vxString ? sizeof(char*) : 4;
  void* data = calloc(count > 0 ? (size_t)count : 1, size);
  if (!data) return 0;
  var->type = vxArray | elementType;
  var->count = count;
  var->v.a = data;
  return 1;
}

#ifdef __cplusplus
}
#endif

#endif /* VXAUTOMATION_H */
