-- Objects of the server's start-up and of the identification of peers.
-- These procedures return their rows as a result set (the server reads them
-- straight from the CALL).

DELIMITER //

CREATE PROCEDURE proc_get_instance_interface(IN p_instance VARCHAR(64))
    READS SQL DATA
BEGIN
    SELECT listen_ip AS ip, listen_port AS port
      FROM instances
     WHERE name = p_instance;
END //

CREATE PROCEDURE proc_get_instance_modules(IN p_instance VARCHAR(64))
    READS SQL DATA
BEGIN
    SELECT module_name AS name, database_name AS `database`
      FROM instance_modules
     WHERE instance = p_instance
     ORDER BY ord, module_name;
END //

-- Modules of a user connecting to an instance from an address.
-- MyError_1 unknown or refused user, MyError_2 unknown instance,
-- MyError_3 user not allowed in the instance, MyError_4 user without modules.
-- No rows: the address is not accepted or the instance gives the user no module.
CREATE PROCEDURE proc_get_user_modules(IN p_instance VARCHAR(64), IN p_user VARCHAR(64), IN p_ip VARCHAR(64))
    READS SQL DATA
BEGIN
    IF NOT EXISTS (SELECT 1 FROM users WHERE user_name = p_user AND accepted = 1) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM instances WHERE name = p_instance) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_2';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM user_instances WHERE user_name = p_user AND instance = p_instance) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_3';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM user_modules WHERE user_name = p_user) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_4';
    END IF;
    SELECT m.module_name AS module, m.database_name AS `database`
      FROM user_modules m
     WHERE m.user_name = p_user
       AND m.instance = p_instance
       AND EXISTS (SELECT 1 FROM user_allowed_ips a
                    WHERE a.user_name = p_user AND COALESCE(p_ip, '') LIKE a.ip_pattern)
     ORDER BY m.ord, m.module_name;
END //

CREATE PROCEDURE proc_get_user_by_name(IN p_user VARCHAR(64))
    READS SQL DATA
BEGIN
    SELECT u.person_name,
           u.mysql_ip,
           COALESCE(a.mysql_user, '') AS mysql_user,
           COALESCE(a.pwd, '') AS pwd
      FROM users u
      LEFT JOIN mysql_accounts a ON a.mysql_user = u.mysql_user
     WHERE u.user_name = p_user AND u.accepted = 1;
END //

-- 'CLIENT', 'PLC', 'TERMINAL', or NULL for an unknown user.
CREATE FUNCTION func_GetUserType_By_Name(p_user VARCHAR(64)) RETURNS VARCHAR(16)
    READS SQL DATA
BEGIN
    RETURN (SELECT CAST(user_type AS CHAR) FROM users WHERE user_name = p_user);
END //

DELIMITER ;

CREATE VIEW view_server_settings AS
    SELECT `key` AS `KEY`, `value` AS `VALUE` FROM server_settings;
