#include "Services/NativeEntryPoints.h"

#include "Framework/CSingleton.h"
#include "Services/CNewsManager.h"

extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_Quorvix_RecvSaveImg(JNIEnv* /*env*/,
                                                                                 jobject /*object*/,
                                                                                 const jint ok)
{
    // The manager exists before any download is asked for (the game thread made it); a result without one
    // answers nothing of ours. Creating it here would race with the game thread.
    CNewsManager* const news = CSingleton<CNewsManager>::m_pInstance;
    if (news != nullptr) {
        news->PostImgSaveResult(ok != 0);
    }
}
