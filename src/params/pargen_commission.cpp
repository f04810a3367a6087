/*
 * Copies the TLS switch, the two authentication switches, the two certificates, the client key and
 * its password from the parameter set into a plain Tls_Use.
 */
#include "params/pargen_commission.h"

namespace velota {

Tls_Use Tls_Use_Of(const ParGen& p)
{
    Tls_Use use;
    use.Enabled = p.TLS_Enable;
    use.Server_Auth = p.TLS_En_Server_Auth;
    use.Client_Auth = p.TLS_En_Client_Auth;
    use.Server_Cert = p.TLS_Server_Auth_Certificate;
    use.Client_Cert = p.TLS_Client_Auth_Certificate;
    use.Client_Key = p.TLS_Client_Auth_Key;
    use.Key_Password = p.TLS_Client_Auth_Key_Password;
    return use;
}

} // namespace velota
